#include "engine/render/OverlayCover.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// A quad that hides whatever lies under it: no texture (the white one), full alpha, the whole width.
bool HidesFullRows(const DrawItem2D& item, float width) {
  return item.kind == DrawItem2D::Kind::Quad && item.texture.empty() && item.color.a >= 1.0f &&
         item.rect.x <= 0.0f && item.rect.x + item.rect.width >= width && item.rect.height > 0.0f;
}

}  // namespace

CoveredRows OverlayCoveredRows(const DrawList2D& overlay, glm::ivec2 size) {
  CoveredRows rows;
  const float height = static_cast<float>(size.y);
  // Bands may be stacked (a bar under a bar), so repeat until no quad adds a row.
  for (bool grew = true; grew;) {
    grew = false;
    for (const DrawItem2D& item : overlay.Items()) {
      if (!HidesFullRows(item, static_cast<float>(size.x))) continue;
      const ScreenRect& r = item.rect;
      // Rows wholly inside the quad: from ceil(top edge) to floor(bottom edge).
      if (r.y <= static_cast<float>(rows.top)) {
        const int top = static_cast<int>(std::floor(std::min(r.y + r.height, height)));
        if (top > rows.top) {
          rows.top = top;
          grew = true;
        }
      }
      if (r.y + r.height >= height - static_cast<float>(rows.bottom)) {
        const int bottom = size.y - static_cast<int>(std::ceil(std::max(r.y, 0.0f)));
        if (bottom > rows.bottom) {
          rows.bottom = bottom;
          grew = true;
        }
      }
    }
  }
  if (rows.top + rows.bottom >= size.y) rows = {size.y, 0};  // nothing of the scene shows
  return rows;
}

}  // namespace engine
