/*
 * Forwards each static call to whatever world World() returns at that moment; none is kept between
 * calls, so each function has to handle null itself.
 */
#include "engine/physics/Physics.h"

namespace engine {

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                      QueryTriggers triggers) {
  const PhysicsWorld* world = World();
  return world && world->Raycast(origin, direction, maxDistance, hit, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                            QueryTriggers triggers) {
  const PhysicsWorld* world = World();
  return world ? world->RaycastAll(origin, direction, maxDistance, triggers) : std::vector<RaycastHit>{};
}

Vec3 Physics::Gravity() {
  const PhysicsWorld* world = World();
  // This must match the initial m_gravity in PhysicsWorld, or readings would differ before and
  // after a world is installed.
  return world ? world->Gravity() : Vec3(0.0f, -9.81f, 0.0f);
}

void Physics::SetGravity(const Vec3& gravity) {
  if (PhysicsWorld* world = World()) world->SetGravity(gravity);
}

}  // namespace engine
