/*
 * Builds a capsule along a chosen local axis from its radius, full height and the object's scale.
 * The setters store unscaled values and call ShapeChanged, while BuildShape does the scaling and
 * clamping and gives the Bullet shape and the ray geometry the same numbers.
 */
#include "engine/physics/CapsuleCollider.h"

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/physics/ColliderShape.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

bool ValidAxis(int axis) { return axis >= 0 && axis <= 2; }

}  // namespace

void CapsuleCollider::SetRadius(float radius) {
  m_radius = radius;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  m_height = height;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
  if (!ValidAxis(axis)) {
    Log::Error("[Physics] capsule direction {0} on \"{1}\" is not 0, 1 or 2; using 1 (y)", axis,
               Owner().Path());
    axis = 1;
  }
  m_direction = axis;
  ShapeChanged();
}

void CapsuleCollider::BuildShape(const ShapeRequest& request, ColliderShape& out) const {
  int axis = m_direction;
  if (!ValidAxis(axis)) {  // scene data writes the field directly
    Log::Error("[Physics] capsule direction {0} on \"{1}\" is not 0, 1 or 2; using 1 (y)", axis,
               Owner().Path());
    axis = 1;
  }
  // The modulo picks the two axes across the capsule: for axis 1 they are 2 and 0.
  const float across = std::max(request.scale[(axis + 1) % 3], request.scale[(axis + 2) % 3]);
  const float radius = std::max(std::abs(m_radius) * across, kMinShapeExtent);
  const float length = std::abs(m_height) * request.scale[axis];
  // Bullet wants the distance between the cap centres: radius 0.5 and height 2 at scale 1 give 0.5
  // here and 1 below. A height under twice the radius gives 0, a sphere.
  const float halfLength = std::max(length * 0.5f - radius, 0.0f);
  if (axis == 0) {
    out.shape = std::make_unique<btCapsuleShapeX>(radius, 2.0f * halfLength);
  } else if (axis == 2) {
    out.shape = std::make_unique<btCapsuleShapeZ>(radius, 2.0f * halfLength);
  } else {
    out.shape = std::make_unique<btCapsuleShape>(radius, 2.0f * halfLength);
  }
  out.geometry.kind = ShapeGeometry::Kind::Capsule;
  out.geometry.radius = radius;
  out.geometry.halfLength = halfLength;
  out.geometry.axis = axis;
}

}  // namespace engine
