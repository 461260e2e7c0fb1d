#pragma once
// The browser's stand-in for libepoxy: WebGL 2 is GLES 3.0, whose functions Emscripten links
// directly. The renderer's GLSL is written for GL 3.3 core in the common subset of GLSL ES 3.00, so
// shader sources pass through ShaderSourceForGles, which swaps the version line.
#include <GLES3/gl3.h>

namespace engine {
// glShaderSource with each "#version 330 core" line replaced by "#version 300 es".
void ShaderSourceForGles(GLuint shader, GLsizei count, const GLchar* const* sources, const GLint* lengths);
}  // namespace engine

#define glShaderSource ::engine::ShaderSourceForGles
