/*
 * Builds a Bullet box and matching ray geometry from the scaled size; SetSize triggers a rebuild
 * through ShapeChanged.
 */
#include "engine/physics/BoxCollider.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/ColliderShape.h"

namespace engine {

void BoxCollider::SetSize(const Vec3& size) {
  m_size = size;
  ShapeChanged();
}

void BoxCollider::BuildShape(const ShapeRequest& request, ColliderShape& out) const {
  // Bullet takes half edges: size 2 at scale -3 gives 3, before the kMinShapeExtent floor.
  const Vec3 half = glm::max(glm::abs(m_size * request.scale) * 0.5f, Vec3(kMinShapeExtent));
  out.shape = std::make_unique<btBoxShape>(ToBullet(half));
  out.geometry.kind = ShapeGeometry::Kind::Box;
  out.geometry.halfExtents = ToBullet(half);
}

}  // namespace engine
