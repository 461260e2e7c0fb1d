#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class ComponentType;
}

class BulletCollision;

// The root of a bullet copy: places it at the muzzle and hands its damage to the flight.
class Bullet : public engine::Component {
 public:
  // Puts the bullet at `startPosition` (world) and sets its damage to `bulletPower` truncated.
  void Shoot(engine::Vec3 startPosition, float bulletPower);

  // Registers the fields scene data may set.
  static void Describe(engine::ComponentType<Bullet>& type);

 private:
  engine::Ref<BulletCollision> bulletCollision;
};
