/*
 * Grows, transforms and tests axis-aligned boxes, going through their corners where that is
 * simpler than centre and half-size.
 */
#include "engine/render/Bounds.h"

#include <cmath>

#include <glm/common.hpp>

namespace engine {

// A default Bounds already holds the origin, so start from the first point when the origin should
// not count.
void Bounds::Encapsulate(const Vec3& point) {
  *this = FromMinMax(glm::min(Min(), point), glm::max(Max(), point));
}

Bounds Bounds::Transformed(const Mat4& matrix) const {
  // The new half-size is the absolute rotation-scale part applied to the old one.
  const Vec3 newCenter = Vec3(matrix * Vec4(center, 1.0f));
  Vec3 newExtents(0.0f);
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      // glm indexes the column first.
      newExtents[row] += std::abs(matrix[column][row]) * extents[column];
    }
  }
  return {newCenter, newExtents};
}

bool Bounds::Contains(const Vec3& point) const {
  const Vec3 min = Min();
  const Vec3 max = Max();
  return point.x >= min.x && point.y >= min.y && point.z >= min.z && point.x <= max.x && point.y <= max.y &&
         point.z <= max.z;
}

}  // namespace engine
