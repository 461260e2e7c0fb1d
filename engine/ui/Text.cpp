#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/render/TextMetrics.h"
#include "engine/ui/RectTransform.h"

namespace engine {

TextLayout Text::Layout(const ScreenRect& rect, float pixelsPerUnit) const {
  return TextLayout::Wrap(ShownText(), fontSize * pixelsPerUnit, wrap ? rect.width : 0.0f,
                          TextMetrics::Current(font));
}

TextLayout Text::CurrentLayout() const {
  return Layout(ScreenRectOf(Owner()), RectTransform::PixelsPerUnit(Owner()));
}

// Each line is placed here rather than by the renderer, so that what is drawn is exactly what
// the layout (and a rich text's link lookup) measured.
void Text::Draw(const GraphicDrawContext& context) const {
  const Color tinted = DrawColor(context.groupAlpha);
  if (tinted.a <= 0.0f) return;
  const TextLayout layout = Layout(context.rect, context.pixelsPerUnit);
  const std::string& shown = ShownText();
  for (std::size_t i = 0; i < layout.Lines().size(); ++i) {
    const TextLine& line = layout.Lines()[i];
    if (line.byteEnd == line.byteBegin) continue;
    const Vec2 origin = layout.LineOrigin(i, context.rect, alignment, verticalAlignment);
    const float width = std::max(line.Width(), context.rect.x + context.rect.width - origin.x);
    context.list.AddText(ScreenRect{origin.x, origin.y, width, layout.LineHeight()},
                         shown.substr(line.byteBegin, line.byteEnd - line.byteBegin),
                         fontSize * context.pixelsPerUnit, tinted, TextAlign::Left, true, TextLook{font, outline});
  }
}

}  // namespace engine
