#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList2D.h"

namespace engine {

class TextMetrics;

enum class VerticalAlign { Top, Middle, Bottom };

// One line of laid-out text.
struct TextLine {
  std::size_t byteBegin = 0;  // the line's bytes in the text
  std::size_t byteEnd = 0;
  std::size_t firstCodePoint = 0;   // index, in the whole text, of the line's first code point
  std::vector<float> carets{0.0f};  // pixel offset of each code point's start, plus the end

  // Width of the line in pixels.
  float Width() const { return carets.back(); }
  // Number of code points on the line.
  std::size_t CodePointCount() const { return carets.size() - 1; }
};

// A text broken into lines for a box, measured with TextMetrics so that drawing and hit tests
// agree. Wrapping rule: a '\n' always starts a new line; a line that would be wider than the box
// breaks at the last opportunity that fits: at a space (the spaces at the break are dropped), or
// next to a wide (CJK) character, except before closing punctuation such as 、。」); a line with
// no opportunity breaks at the last character that fits, and every line holds at least one
// character. A box width of 0 or less does not wrap.
class TextLayout {
 public:
  // Lays out `text` at `fontPixels` for lines at most `maxWidth` pixels wide.
  static TextLayout Wrap(std::string_view text, float fontPixels, float maxWidth, const TextMetrics& metrics);

  // The lines from top to bottom (at least one).
  const std::vector<TextLine>& Lines() const { return m_lines; }
  // Pixels from one line's top to the next one's.
  float LineHeight() const { return m_lineHeight; }
  // Height of all lines together.
  float Height() const { return m_lineHeight * static_cast<float>(m_lines.size()); }
  // Top-left corner of a line when the block is aligned in `rect`.
  Vec2 LineOrigin(std::size_t line, const ScreenRect& rect, TextAlign align, VerticalAlign vertical) const;
  // Index (in the whole text) of the code point drawn under a point, or nullopt.
  std::optional<std::size_t> CodePointAtPoint(Vec2 point, const ScreenRect& rect, TextAlign align,
                                              VerticalAlign vertical) const;

 private:
  void WrapParagraph(std::string_view text, const std::vector<std::size_t>& starts, std::size_t begin,
                     std::size_t end, float fontPixels, float maxWidth, const TextMetrics& metrics);
  void AddLine(std::string_view text, const std::vector<std::size_t>& starts, std::size_t begin,
               std::size_t end, float fontPixels, const TextMetrics& metrics);

  std::vector<TextLine> m_lines;
  float m_lineHeight = 0.0f;
};

}  // namespace engine
