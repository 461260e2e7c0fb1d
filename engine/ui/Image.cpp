/*
 * Records one tinted quad per draw, or nothing when the combined alpha is not positive.
 */
#include "engine/ui/Image.h"

namespace engine {

void Image::Draw(const GraphicDrawContext& context) const {
  const Color tinted = DrawColor(context.groupAlpha);
  if (tinted.a <= 0.0f) return;
  context.list.AddQuad(context.rect, tinted, sprite);
}

}  // namespace engine
