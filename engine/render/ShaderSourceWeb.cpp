// The browser's shader dialect: GLSL ES 3.00 (see engine/render/web/epoxy/gl.h).
#include <epoxy/gl.h>

#include <string>
#include <string_view>
#include <vector>

#undef glShaderSource

namespace engine {
namespace {
constexpr std::string_view kDesktopVersion = "#version 330 core";
constexpr std::string_view kGlesVersion = "#version 300 es";
}  // namespace

// Hands the sources to GL with each desktop version line swapped for the GLES one, working on
// copies so the caller's strings stay untouched.
void ShaderSourceForGles(GLuint shader, GLsizei count, const GLchar* const* sources, const GLint* lengths) {
  std::vector<std::string> texts;
  texts.reserve(static_cast<std::size_t>(count));
  for (GLsizei i = 0; i < count; ++i) {
    // As in GL, a null array or a negative length means the string ends at its NUL.
    std::string text = lengths && lengths[i] >= 0 ? std::string(sources[i], static_cast<std::size_t>(lengths[i]))
                                                  : std::string(sources[i]);
    // The replacement does not contain the searched text, so resuming at the same position still
    // ends.
    for (std::size_t at = text.find(kDesktopVersion); at != std::string::npos; at = text.find(kDesktopVersion, at))
      text.replace(at, kDesktopVersion.size(), kGlesVersion);
    texts.push_back(std::move(text));
  }
  // Pointers are gathered once all texts are in place.
  std::vector<const GLchar*> pointers;
  for (const std::string& text : texts) pointers.push_back(text.c_str());
  glShaderSource(shader, count, pointers.data(), nullptr);
}

}  // namespace engine
