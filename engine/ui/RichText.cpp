/*
 * Draws marked-up text run by run and finds the link under a point. Both paths take the parsed
 * markup from Markup and a text layout from Layout, and use the layout's code point indices
 * directly as indices into the markup, so the two must describe the same shown text.
 */
#include "engine/ui/RichText.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace engine {

const RichTextMarkup& RichText::Markup() const {
  // The flag makes the first call parse even when text is empty, since it would equal the empty
  // m_parsedSource. A later change of text replaces the contents behind references returned
  // earlier.
  if (!m_parsed || m_parsedSource != text) {
    m_markup = RichTextMarkup::Parse(text);
    m_parsedSource = text;
    m_parsed = true;
  }
  return m_markup;
}

const std::string& RichText::ShownText() const { return Markup().shown; }

std::optional<std::string> RichText::LinkAt(Vec2 screenPoint) const {
  const ScreenRect rect = ScreenRectOf(Owner());
  const TextLayout layout = Layout(rect, RectTransform::PixelsPerUnit(Owner()));
  const std::optional<std::size_t> codePoint =
      layout.CodePointAtPoint(screenPoint, rect, alignment, verticalAlignment);
  if (!codePoint) return std::nullopt;
  return Markup().LinkAt(*codePoint);
}

void RichText::Draw(const GraphicDrawContext& context) const {
  const RichTextMarkup& markup = Markup();
  const TextLayout layout = Layout(context.rect, context.pixelsPerUnit);
  const float fontPixels = fontSize * context.pixelsPerUnit;
  // The second bold copy shifts by 4% of the font size but at least one pixel: 1.6 at 40 pixels, 1
  // at 20.
  const float boldOffset = std::max(1.0f, fontPixels * 0.04f);
  for (std::size_t i = 0; i < layout.Lines().size(); ++i) {
    const TextLine& line = layout.Lines()[i];
    const Vec2 origin = layout.LineOrigin(i, context.rect, alignment, verticalAlignment);
    const std::size_t lineEnd = line.firstCodePoint + line.CodePointCount();
    for (const RichTextMarkup::Run& run : markup.runs) {
      const std::size_t begin = std::max(run.begin, line.firstCodePoint);
      const std::size_t end = std::min(run.end, lineEnd);
      if (begin >= end) continue;
      Color base = color;
      // A run's colour replaces the label's RGB, but the alphas multiply, so fading the label
      // fades coloured spans too.
      if (run.color) base = Color(run.color->r, run.color->g, run.color->b, run.color->a * color.a);
      Color tinted = Multiply(base, Tint());
      tinted.a *= std::clamp(context.groupAlpha, 0.0f, 1.0f);
      if (tinted.a <= 0.0f) continue;
      const float x = origin.x + line.carets[begin - line.firstCodePoint];
      const float width =
          std::max(line.carets[end - line.firstCodePoint] - line.carets[begin - line.firstCodePoint],
                   context.rect.x + context.rect.width - x);
      // substr needs bytes, while begin and end count code points.
      const std::size_t byteBegin = markup.codePointStarts[begin];
      const std::string piece = markup.shown.substr(byteBegin, markup.codePointStarts[end] - byteBegin);
      const ScreenRect box{x, origin.y, width, layout.LineHeight()};
      context.list.AddText(box, piece, fontPixels, tinted, TextAlign::Left, true);
      if (run.bold) {
        context.list.AddText(ScreenRect{x + boldOffset, origin.y, width, layout.LineHeight()}, piece,
                             fontPixels, tinted, TextAlign::Left, true);
      }
    }
  }
}

}  // namespace engine
