/*
 * Launches a bullet by placing its transform and handing a whole-number damage to the collision
 * component, which does the flying.
 */
#include "game/gameplay/Bullet.h"

#include <cmath>
#include <limits>

#include "engine/core/SceneObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/gameplay/BulletCollision.h"

namespace {

// Truncation towards zero that stays defined for any float: out-of-range powers are clamped,
// a NaN deals nothing.
int TruncatePower(float power) {
  if (std::isnan(power)) return 0;
  // The int maximum has no exact float: kMax becomes 2147483648, one above it. The test below
  // therefore has to be >=, or that very value would reach the cast and be out of range.
  constexpr float kMax = static_cast<float>(std::numeric_limits<int>::max());
  constexpr float kMin = static_cast<float>(std::numeric_limits<int>::min());
  if (power >= kMax) return std::numeric_limits<int>::max();
  if (power <= kMin) return std::numeric_limits<int>::min();
  return static_cast<int>(power);
}

}  // namespace

void Bullet::Shoot(engine::Vec3 startPosition, float bulletPower) {
  GetTransform().SetPosition(startPosition);
  if (bulletCollision) bulletCollision->SetBulletPower(TruncatePower(bulletPower));
}

void Bullet::Describe(engine::ComponentType<Bullet>& type) {
  type.Field("bulletCollision", &Bullet::bulletCollision);
}
