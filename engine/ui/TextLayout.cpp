/*
 * Breaks UTF-8 text into measured lines, places those lines in a rectangle and finds the code
 * point under a point. Wrap splits the text at newlines, WrapParagraph cuts each piece to the box
 * width, and AddLine measures and stores each resulting line. Between them, positions are code
 * point indexes, and `starts` turns them into byte offsets. Hit tests take line positions from
 * LineOrigin, the function that also gives drawing its positions, so the two agree for the same
 * rectangle and alignment.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <iterator>

#include "engine/render/TextMetrics.h"
#include "engine/ui/Utf8.h"

namespace engine {
namespace {

// Besides the ASCII space and tab this takes the ideographic space 0x3000, which is therefore
// dropped at a break like the others.
bool IsSpace(std::uint32_t code) { return code == ' ' || code == '\t' || code == 0x3000; }

// Scripts written without spaces (CJK, kana, full-width forms) may break between any characters.
bool IsWide(std::uint32_t code) {
  return (code >= 0x2E80 && code <= 0x9FFF) || (code >= 0xAC00 && code <= 0xD7AF) ||
         (code >= 0xF900 && code <= 0xFAFF) || (code >= 0xFF00 && code <= 0xFFEF);
}

// Closing marks that must not start a line: 、。，．」』）】！？ー・：； and their ASCII kin.
bool IsClosingMark(std::uint32_t code) {
  static constexpr std::uint32_t kMarks[] = {0x3001, 0x3002, 0xFF0C, 0xFF0E, 0x300D, 0x300F, 0xFF09, 0x3011,
                                             0xFF01, 0xFF1F, 0x30FC, 0x30FB, 0xFF1A, 0xFF1B, ')',    ']',
                                             '}',    ',',    '.',    '!',    '?',    ':',    ';'};
  return std::find(std::begin(kMarks), std::end(kMarks), code) != std::end(kMarks);
}

}  // namespace

TextLayout TextLayout::Wrap(std::string_view text, float fontPixels, float maxWidth,
                            const TextMetrics& metrics) {
  TextLayout layout;
  layout.m_lineHeight = metrics.LineHeight(fontPixels);
  // There is one entry more than there are code points: starts[count] is the end of the text, so
  // starts[end] is valid for a range that reaches the end.
  const std::vector<std::size_t> starts = CodePointStarts(text);
  const std::size_t count = starts.size() - 1;
  std::size_t begin = 0;
  // The extra pass at i == count closes the last paragraph. An empty text thus still gives one
  // empty line, and "a\n" gives two lines.
  for (std::size_t i = 0; i <= count; ++i) {
    const bool atEnd = i == count;
    if (!atEnd && CodePointAt(text, starts[i]) != '\n') continue;
    std::size_t end = i;
    // For "ab\r\n" the newline is at 3 and end drops to 2, so the '\r' is neither measured nor
    // drawn.
    if (end > begin && CodePointAt(text, starts[end - 1]) == '\r') --end;
    layout.WrapParagraph(text, starts, begin, end, fontPixels, maxWidth, metrics);
    begin = i + 1;
  }
  return layout;
}

void TextLayout::WrapParagraph(std::string_view text, const std::vector<std::size_t>& starts,
                               std::size_t begin, std::size_t end, float fontPixels, float maxWidth,
                               const TextMetrics& metrics) {
  if (begin == end || maxWidth <= 0.0f) {
    AddLine(text, starts, begin, end, fontPixels, metrics);
    return;
  }
  // The paragraph is measured once, and the width of a range is the difference of two offsets.
  // Indexes are relative to `begin`, and the clamp covers a table with fewer entries than the
  // paragraph has code points.
  const std::vector<float> offsets =
      metrics.CaretOffsets(text.substr(starts[begin], starts[end] - starts[begin]), fontPixels);
  auto width = [&](std::size_t from, std::size_t to) {
    const std::size_t a = std::min(from - begin, offsets.size() - 1);
    const std::size_t b = std::min(to - begin, offsets.size() - 1);
    return offsets[b] - offsets[a];
  };
  auto code = [&](std::size_t index) { return CodePointAt(text, starts[index]); };
  // Reads the code point before `index`, so it needs an index above `begin`; the callers below
  // pass at least start + 1. A space on either side allows the break even when a closing mark
  // follows.
  auto canBreakBefore = [&](std::size_t index) {
    const std::uint32_t before = code(index - 1), after = code(index);
    if (IsSpace(before) || IsSpace(after)) return true;
    return (IsWide(before) || IsWide(after)) && !IsClosingMark(after);
  };

  std::size_t start = begin;
  while (start < end) {
    if (width(start, end) <= maxWidth) {
      AddLine(text, starts, start, end, fontPixels, metrics);
      return;
    }
    // `fit` is exclusive: the characters from start up to fit go on the line. Starting at start +
    // 1 makes each round consume something, so the loop ends even in a very narrow box.
    std::size_t fit = start + 1;  // at least one character per line
    while (fit < end && width(start, fit + 1) <= maxWidth) ++fit;
    if (fit >= end) {  // a single character wider than the box
      AddLine(text, starts, start, end, fontPixels, metrics);
      return;
    }
    // With "aaa bbb" and room for five characters, fit is 5; cut steps back to 4, just after the
    // space. The line then ends at 3 and the next one starts at 4.
    std::size_t cut = fit;
    while (cut > start + 1 && !canBreakBefore(cut)) --cut;
    // The walk back can stop at start + 1 without having found a break, so the position is tested
    // again.
    if (!canBreakBefore(cut)) cut = fit;  // one long word: break inside it
    std::size_t lineEnd = cut;
    while (lineEnd > start && IsSpace(code(lineEnd - 1))) --lineEnd;
    AddLine(text, starts, start, lineEnd, fontPixels, metrics);
    // Spaces at the break belong to neither line. When they run to the end of the paragraph the
    // loop ends here, without adding an empty line.
    start = cut;
    while (start < end && IsSpace(code(start))) ++start;
  }
}

void TextLayout::AddLine(std::string_view text, const std::vector<std::size_t>& starts, std::size_t begin,
                         std::size_t end, float fontPixels, const TextMetrics& metrics) {
  TextLine line;
  line.byteBegin = starts[begin];
  line.byteEnd = starts[end];
  line.firstCodePoint = begin;
  // Measured again from the line's own start, so that carets are relative to the line rather than
  // to the paragraph.
  line.carets = metrics.CaretOffsets(text.substr(line.byteBegin, line.byteEnd - line.byteBegin), fontPixels);
  // A font that counts code points differently must not break the index arithmetic.
  const std::size_t wanted = end - begin + 1;
  // Must come before the resize, which reads back(). Three code points need four carets; missing
  // ones repeat the last offset, and surplus ones are cut.
  if (line.carets.empty()) line.carets.push_back(0.0f);
  line.carets.resize(wanted, line.carets.back());
  m_lines.push_back(std::move(line));
}

Vec2 TextLayout::LineOrigin(std::size_t line, const ScreenRect& rect, TextAlign align,
                            VerticalAlign vertical) const {
  float top = rect.y;
  if (vertical == VerticalAlign::Middle) top = rect.y + (rect.height - Height()) * 0.5f;
  if (vertical == VerticalAlign::Bottom) top = rect.y + rect.height - Height();
  const float width = line < m_lines.size() ? m_lines[line].Width() : 0.0f;
  float left = rect.x;
  if (align == TextAlign::Center) left = rect.x + (rect.width - width) * 0.5f;
  if (align == TextAlign::Right) left = rect.x + rect.width - width;
  return Vec2(left, top + m_lineHeight * static_cast<float>(line));
}

std::optional<std::size_t> TextLayout::CodePointAtPoint(Vec2 point, const ScreenRect& rect, TextAlign align,
                                                        VerticalAlign vertical) const {
  if (m_lines.empty() || m_lineHeight <= 0.0f) return std::nullopt;
  const float top = LineOrigin(0, rect, align, vertical).y;
  if (point.y < top) return std::nullopt;
  const auto line = static_cast<std::size_t>((point.y - top) / m_lineHeight);
  if (line >= m_lines.size()) return std::nullopt;
  const TextLine& found = m_lines[line];
  const float x = point.x - LineOrigin(line, rect, align, vertical).x;
  if (x < 0.0f || x >= found.Width()) return std::nullopt;
  // The last caret not after x starts the code point under it.
  const auto next = std::upper_bound(found.carets.begin(), found.carets.end(), x);
  // With carets 0, 10, 25 and x = 10, `next` points at 25 and the index is 1: a point on a
  // boundary belongs to the code point that starts there.
  const auto index = static_cast<std::size_t>(next - found.carets.begin()) - 1;
  if (index >= found.CodePointCount()) return std::nullopt;
  return found.firstCodePoint + index;
}

}  // namespace engine
