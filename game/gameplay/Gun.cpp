#include "game/gameplay/Gun.h"

#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Instantiate.h"
#include "engine/task/Waits.h"
#include "engine/tween/Tweens.h"
#include "game/gameplay/Bullet.h"
#include "game/gameplay/FriendCollider.h"

namespace {

constexpr float kRecoilTime = 0.1f;
const engine::Vec3 kRecoilAngles(0.0f, 0.0f, -10.0f);
const engine::Vec3 kShellCaseImpulse(8.0f, 8.0f, 0.0f);
constexpr float kShellCaseLifetime = 1.0f;
constexpr float kRotateStep = 10.0f;

// Removes a shell casing once it has flown. Runs on the application runner so that a gun put
// away at a level-up (its object deactivated) still clears the casings it threw.
engine::Task DestroyAfter(engine::Ref<engine::SceneObject> object, float seconds) {
  co_await engine::WaitSeconds(seconds);
  if (object) engine::Destroy(*object);
}

}  // namespace

bool Gun::PlayerHit() const { return collider && collider->PlayerHit(); }
bool Gun::MergeAreaHit() const { return collider && collider->MergeAreaHit(); }
bool Gun::LevelUpGate() const { return collider && collider->LevelUpGate(); }
bool Gun::EnemyHit() const { return collider && collider->EnemyHit(); }
bool Gun::GoalBlockHit() const { return collider && collider->GoalBlockHit(); }

void Gun::ColliderStatusClear() {
  if (collider) collider->StatusClear();
}

engine::Vec3 Gun::BulletShotPosition() const {
  // Without a muzzle marker the bullet leaves from the gun itself rather than the world origin.
  if (bulletShotLocate) return bulletShotLocate->GetTransform().Position();
  return GetTransform().Position();
}

void Gun::Shoot(float bulletPower) {
  FireBullet(bulletPower);
  PlayRecoil();
  if (shellCasePrefab) ThrowShellCase();
  if (rotateObject) TurnRotateObject();
}

void Gun::FireBullet(float bulletPower) {
  if (!bullet) {
    engine::Log::Error("[Gun] {0}: no bullet template is set; the shot is skipped", Owner().Path());
    return;
  }
  engine::SceneObject* copy = engine::Instantiate(bullet);
  if (!copy) return;
  Bullet* shot = copy->GetComponent<Bullet>();
  if (!shot) {
    // A copy without its flight would sit in the scene for ever.
    engine::Log::Error(
        "[Gun] {0}: the bullet template \"{1}\" has no Bullet on its root; the copy is removed",
        Owner().Path(), bullet.key);
    engine::Destroy(*copy);
    return;
  }
  shot->Shoot(BulletShotPosition(), bulletPower);
}

void Gun::PlayRecoil() {
  // A new shot restarts the kick from wherever the last one left the gun, so two recoils never
  // pull the same rotation against each other.
  m_recoilTween.Kill();
  engine::Ref<Gun> self(this);
  m_recoilTween = engine::TweenLocalRotation(GetTransform(), kRecoilAngles, kRecoilTime);
  m_recoilTween.OnComplete([self] {
    if (!self) return;
    self->m_recoilTween = engine::TweenLocalRotation(self->GetTransform(), engine::Vec3(0.0f), kRecoilTime);
  });
}

void Gun::ThrowShellCase() {
  engine::SceneObject* shell = engine::Instantiate(shellCasePrefab);
  if (!shell) return;
  shell->GetTransform().SetPosition(GetTransform().Position());
  if (auto* body = shell->GetComponent<engine::Rigidbody>())
    body->AddForce(kShellCaseImpulse, engine::ForceMode::Impulse);
  engine::Runtime::Current().AppTasks().Start(
      DestroyAfter(engine::Ref<engine::SceneObject>(shell), kShellCaseLifetime));
}

void Gun::TurnRotateObject() {
  rotateObjectAngles.x += kRotateStep;
  rotateObject->GetTransform().SetLocalEulerAngles(rotateObjectAngles);
}

void Gun::Describe(engine::ComponentType<Gun>& type) {
  type.Field("collider", &Gun::collider)
      .Field("bulletShotLocate", &Gun::bulletShotLocate)
      .Field("bullet", &Gun::bullet)
      .Field("rotateObject", &Gun::rotateObject)
      .Field("shellCasePrefab", &Gun::shellCasePrefab);
}
