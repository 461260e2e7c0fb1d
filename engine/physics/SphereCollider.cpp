/*
 * Combines the radius with the object's scale into one world-space radius, which the Bullet sphere
 * and the engine's own geometry share.
 */
#include "engine/physics/SphereCollider.h"

#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/ColliderShape.h"

namespace engine {

void SphereCollider::SetRadius(float radius) {
  m_radius = radius;
  ShapeChanged();
}

void SphereCollider::BuildShape(const ShapeRequest& request, ColliderShape& out) const {
  const float largest = std::max({request.scale.x, request.scale.y, request.scale.z});
  // A negative radius counts by its size: -0.5 at scale (1, 3, 2) gives 1.5 before the lower limit
  // applies.
  const float radius = std::max(std::abs(m_radius) * largest, kMinShapeExtent);
  out.shape = std::make_unique<btSphereShape>(radius);
  out.geometry.kind = ShapeGeometry::Kind::Sphere;
  out.geometry.radius = radius;
}

}  // namespace engine
