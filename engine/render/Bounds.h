#pragma once

#include "engine/core/Math.h"

namespace engine {

// An axis-aligned box given by its centre and half-size, as meshes and renderers report it.
struct Bounds {
  Vec3 center{0.0f};
  Vec3 extents{0.0f};

  // The box spanning two corners.
  static Bounds FromMinMax(const Vec3& min, const Vec3& max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }

  Vec3 Min() const { return center - extents; }
  Vec3 Max() const { return center + extents; }
  Vec3 Size() const { return extents * 2.0f; }
  // Grows the box to hold a point.
  void Encapsulate(const Vec3& point);
  // The axis-aligned box around this box after a transformation (placement, rotation, scale).
  Bounds Transformed(const Mat4& matrix) const;
  bool Contains(const Vec3& point) const;
};

}  // namespace engine
