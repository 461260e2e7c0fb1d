#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
template <class T>
class ComponentType;
class SceneObject;
}  // namespace engine

// A bullet's flight: one world unit along +z per physics step, the segment of each step tested
// with one ray so that no block is skipped. It damages the first enemy block or raises the first
// fire-rate gate it meets, shrinks over the last part of its range and is gone after 30 units.
class BulletCollision : public engine::Component {
 public:
  // Whether the bullet still deals damage (it has flown less than its range).
  bool IsEnable() const { return distance < lifeDistance; }
  // Whether the bullet is in the last 30 % of its range, where it shrinks.
  bool IsContractionTime() const { return distance > lifeDistance * 0.7f; }
  // Sets the damage dealt to an enemy block.
  void SetBulletPower(int _bulletPower) { bulletPower = _bulletPower; }
  // The damage dealt to an enemy block.
  int BulletPower() const { return bulletPower; }
  // Distance flown along z so far.
  float Distance() const { return distance; }

  // Before the first step: the flight starts where the gun put the bullet.
  void Start() override;
  // Every physics step: moves, tests the segment flown, shrinks, and ends the bullet.
  void FixedUpdate() override;

  // Registers the type for scene data (its fields are set by code only).
  static void Describe(engine::ComponentType<BulletCollision>& type);

 private:
  // Acts on what the ray of this step met; true when the bullet is used up.
  bool HandleHit(engine::SceneObject& hitObject);

  engine::Vec3 prevPosition{0.0f};
  std::int32_t bulletPower = 1;
  float lifeDistance = 30.0f;
  float distance = 0.0f;
  bool contraction = false;
};
