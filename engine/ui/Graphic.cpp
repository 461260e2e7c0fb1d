/*
 * Derives a graphic's draw colour by multiplying its own colour, the control's tint and the group
 * alpha, clamped to 0..1.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>

namespace engine {

Color Multiply(const Color& a, const Color& b) { return Color(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a); }

Color Graphic::DrawColor(float groupAlpha) const {
  Color result = Multiply(color, m_tint);
  result.a *= std::clamp(groupAlpha, 0.0f, 1.0f);
  return result;
}

}  // namespace engine
