#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

// Shortcuts to the physics world of the current runtime, for game code that has no world at
// hand. Without a runtime or a world, queries find nothing and settings are ignored.
class Physics {
 public:
  // The current runtime's world, or nullptr.
  static PhysicsWorld* World() { return PhysicsWorld::Current(); }

  // PhysicsWorld::Raycast on the current world.
  static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                      QueryTriggers triggers = QueryTriggers::Collide);
  // PhysicsWorld::RaycastAll on the current world.
  static std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                            QueryTriggers triggers = QueryTriggers::Collide);

  // Gravity of the current world ((0, -9.81, 0) unless changed).
  static Vec3 Gravity();
  static void SetGravity(const Vec3& gravity);
};

}  // namespace engine
