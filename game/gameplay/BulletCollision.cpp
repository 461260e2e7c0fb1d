/*
 * Flies a bullet and settles what it meets. Each physics step moves the transform, casts a ray
 * from the previous position to the new one and lets HandleHit decide whether the object met uses
 * the bullet up. If not, the range decides: shrinking starts once, and at the end the object is
 * destroyed. Start has to set prevPosition before the first step, since each step measures from
 * it.
 */
#include "game/gameplay/BulletCollision.h"

#include <glm/geometric.hpp>

#include "engine/core/Objects.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/Tweens.h"
#include "framework/sound/SoundManager.h"
#include "game/gameplay/Enemy.h"
#include "game/gameplay/FireRate.h"

namespace {

const engine::Vec3 kStepMove(0.0f, 0.0f, 1.0f);
constexpr float kShrinkTime = 0.5f;
constexpr const char* kFireRateAreaName = "FireRateArea";
constexpr const char* kEnemyTag = "Enemy";
constexpr const char* kHitSound = "punch_grit_wet_impact_04";

void PlayHitSound() {
  // A stage run without the resident sound service stays silent instead of failing.
  if (Orvane::SoundManager::Instance()) Orvane::SoundManager::PlaySE(kHitSound);
}

}  // namespace

void BulletCollision::Start() { prevPosition = GetTransform().Position(); }

void BulletCollision::FixedUpdate() {
  engine::Transform& transform = GetTransform();
  transform.Translate(kStepMove);
  const engine::Vec3 position = transform.Position();
  // The distance grows before the hit test, so on the step that reaches 30 IsEnable is already
  // false: a block met then still uses the bullet up but takes no damage.
  distance += position.z - prevPosition.z;

  const engine::Vec3 segment = position - prevPosition;
  const float length = glm::length(segment);
  engine::RaycastHit hit;
  // The length test comes first because a zero segment has no direction and would divide by zero.
  if (length > 0.0f && engine::Physics::Raycast(prevPosition, segment / length, length, hit) &&
      hit.collider) {
    if (HandleHit(hit.collider->Owner())) {
      engine::Destroy(Owner());
      return;
    }
  }

  // With a range of 30 this begins beyond about 21 units; the flag keeps later steps from starting
  // further tweens.
  if (IsContractionTime() && !contraction) {
    contraction = true;
    engine::TweenScale(transform, engine::Vec3(0.0f), kShrinkTime);
  }
  if (!IsEnable()) {
    engine::Destroy(Owner());
    return;
  }
  prevPosition = position;
}

bool BulletCollision::HandleHit(engine::SceneObject& hitObject) {
  if (hitObject.Name() == kFireRateAreaName) {
    if (IsEnable()) {
      if (FireRate* gate = hitObject.GetComponent<FireRate>()) gate->AddRate();
      PlayHitSound();
    }
    return true;
  }
  if (hitObject.CompareTag(kEnemyTag)) {
    if (IsEnable()) {
      if (Enemy* enemy = hitObject.GetComponent<Enemy>()) enemy->AddDamage(bulletPower);
      PlayHitSound();
    }
    return true;
  }
  return false;
}

void BulletCollision::Describe(engine::ComponentType<BulletCollision>& type) { (void)type; }
