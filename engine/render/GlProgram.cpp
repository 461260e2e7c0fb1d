/*
 * Compiles a vertex and a fragment shader, links them into a program and hands out its uniform
 * locations. Build() is the only way to get an object, so one that exists has linked successfully
 * and owns its program until destruction. Each failure logs the driver's message and frees what
 * was created up to that point.
 */
#include "engine/render/GlProgram.h"

#include <vector>

#include "engine/platform/Log.h"

namespace engine {
namespace {

std::string ShaderLog(GLuint shader) {
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // The length includes the terminator and is 0 when there is no log; at least one zeroed char
  // then still yields a valid empty string.
  std::vector<char> text(static_cast<std::size_t>(std::max(length, 1)), '\0');
  glGetShaderInfoLog(shader, length, nullptr, text.data());
  return text.data();
}

std::string ProgramLog(GLuint program) {
  GLint length = 0;
  glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> text(static_cast<std::size_t>(std::max(length, 1)), '\0');
  glGetProgramInfoLog(program, length, nullptr, text.data());
  return text.data();
}

GLuint Compile(std::string_view name, GLenum stage, const char* source) {
  GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    Log::Error("GlProgram '{0}': the {1} shader does not compile: {2}", name,
               stage == GL_VERTEX_SHADER ? "vertex" : "fragment", ShaderLog(shader));
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

std::unique_ptr<GlProgram> GlProgram::Build(std::string_view name, const char* vertexSource,
                                            const char* fragmentSource) {
  const GLuint vertex = Compile(name, GL_VERTEX_SHADER, vertexSource);
  // The fragment shader is skipped once the vertex shader has failed, so only the first failure is
  // logged.
  const GLuint fragment = vertex ? Compile(name, GL_FRAGMENT_SHADER, fragmentSource) : 0;
  if (!vertex || !fragment) {
    // Compile() has already deleted the shader that failed, which leaves just a good vertex shader
    // to free here.
    if (vertex) glDeleteShader(vertex);
    return nullptr;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glLinkProgram(program);
  // Deleting an attached shader only marks it; GL keeps it until the program goes, so nothing more
  // needs freeing on either path below.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    Log::Error("GlProgram '{0}': does not link: {1}", name, ProgramLog(program));
    glDeleteProgram(program);
    return nullptr;
  }
  return std::unique_ptr<GlProgram>(new GlProgram(std::string(name), program));
}

GlProgram::~GlProgram() { glDeleteProgram(m_program); }

GLint GlProgram::Location(const char* uniform) {
  auto found = m_locations.find(uniform);
  if (found != m_locations.end()) return found->second;
  const GLint location = glGetUniformLocation(m_program, uniform);
  // Locations are fixed once a program is linked, so they can be kept. A -1 is kept as well, which
  // saves asking GL again for a uniform the program lacks.
  m_locations.emplace(uniform, location);
  return location;
}

}  // namespace engine
