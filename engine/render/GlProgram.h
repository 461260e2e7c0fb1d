#pragma once

#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

// A linked GLSL program with its uniform locations looked up once. Needs a current GL context.
class GlProgram {
 public:
  // Compiles and links; on failure logs the compiler's message naming the program and returns null.
  static std::unique_ptr<GlProgram> Build(std::string_view name, const char* vertexSource, const char* fragmentSource);
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  void Use() const { glUseProgram(m_program); }
  // The location of a uniform (-1 when the program has none of that name, which GL ignores).
  GLint Location(const char* uniform);

 private:
  GlProgram(std::string name, GLuint program) : m_name(std::move(name)), m_program(program) {}

  std::string m_name;
  GLuint m_program;
  std::unordered_map<std::string, GLint> m_locations;
};

}  // namespace engine
