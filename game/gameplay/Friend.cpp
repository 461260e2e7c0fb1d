#include "game/gameplay/Friend.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Find.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/Tweens.h"
#include "framework/sound/SoundManager.h"
#include "game/gameplay/Gun.h"
#include "game/gameplay/Player.h"

namespace {

constexpr const char* kLeaderName = "Player";
constexpr const char* kEffectChildName = "MagicBuffBlue";
constexpr const char* kLevelUpSound = "gun_rifle_sniper_cock_02";
constexpr float kMinShootSpeed = 0.1f;
constexpr float kChaseDamping = 0.3f;
constexpr float kMergeJumpHeight = 3.0f;

// The name of the gun child for a level: "Lv1", "Lv2", ...
std::string GunChildName(int level) { return "Lv" + std::to_string(level); }

}  // namespace

void Friend::RunStart() {
  nowState = State::Run;
  Player* leader = Leader();
  if (!leader) {
    engine::Log::Error("[Friend] {0}: no active object \"{1}\" with a Player to join", Owner().Path(),
                       kLeaderName);
    return;
  }
  leader->AddFriend(Owner());
}

void Friend::ChaseMove(engine::Vec3 prevFriendMoveDelta, float prevFriendPositionX) {
  marginSlidePosition = kChaseDamping * (marginSlidePosition + (prevFriendPositionX - GetPosition().x));
  moveDelta = engine::Vec3(marginSlidePosition, prevFriendMoveDelta.y, prevFriendMoveDelta.z);
}

engine::Vec3 Friend::GetPosition() const { return GetTransform().Position(); }

void Friend::ChangeActiveGun() {
  const std::string wanted = GunChildName(level);
  bool found = false;
  // Taken first: activation hooks of a gun may add objects while the children are walked.
  std::vector<engine::Ref<engine::SceneObject>> children;
  for (const auto& child : Owner().Children()) children.emplace_back(child.get());
  for (const auto& ref : children) {
    engine::SceneObject* child = ref.Get();
    if (!child) continue;
    if (child->Name() == wanted) {
      activeGun = child;
      child->SetActive(true);
      found = true;
    } else if (child->Name() == kEffectChildName) {
      if (engine::ParticleSystem* effect = mergeEffect.Get()) effect->Stop();
      child->SetActive(true);
    } else {
      child->SetActive(false);
    }
  }
  if (!found) {
    engine::Log::Error("[Friend] {0}: no gun child \"{1}\"; every gun is hidden", Owner().Path(), wanted);
  }
}

void Friend::LevelUp() {
  ++level;
  shootSpeed = std::max(shootSpeed - static_cast<float>(level) * 0.1f, kMinShootSpeed);
  ChangeActiveGun();
  StartTask(PlayLevelUpEffect());
  if (Orvane::SoundManager::Instance()) Orvane::SoundManager::PlaySE(kLevelUpSound);
}

engine::Task Friend::PlayLevelUpEffect() {
  if (engine::ParticleSystem* effect = mergeEffect.Get()) effect->Play();
  co_await engine::NextFrame();
}

void Friend::ReadyMerge(float sidePosition) {
  nowState = State::Wait;
  engine::Transform& transform = GetTransform();
  engine::Vec3 position = transform.Position();
  position.x = sidePosition;
  transform.SetPosition(position);
}

void Friend::ForwardForReadyMerge(float movePos, float playTime) {
  // World z on both sides: members may stand under the stage map, whose origin need not be the
  // world's, and the gap they close is measured in world units.
  engine::Transform& transform = GetTransform();
  engine::TweenPositionZ(transform, transform.Position().z + movePos, playTime);
}

void Friend::MergeAreaJump(engine::Vec3 newPosition, float waitTime) {
  nowState = State::MergeJumping;
  engine::Transform& transform = GetTransform();
  engine::TweenRotation(transform, engine::Vec3(0.0f, 90.0f, 0.0f), waitTime * 0.5f);
  engine::Ref<Friend> self(this);
  engine::TweenJump(transform, newPosition, kMergeJumpHeight, 1, waitTime).OnComplete([self] {
    if (Friend* member = self.Get()) member->nowState = State::Merge;
  });
}

void Friend::MergeMove(engine::Vec3 pos, float moveTime) {
  engine::TweenPosition(GetTransform(), pos, moveTime);
}

void Friend::AddFireRate(int addRate) {
  shootSpeed = std::max(shootSpeed - static_cast<float>(addRate) * 0.05f, kMinShootSpeed);
}

float Friend::BulletPower() const { return power * 1.8f + static_cast<float>(level); }

int Friend::GunPower() const {
  // Single precision throughout, with a real division of the level: the shown totals depend on it.
  const float base = power * static_cast<float>(level) * 10.0f;
  const float exponent = static_cast<float>(level) / 10.0f + 1.0f;
  return static_cast<int>(std::pow(base, exponent));
}

void Friend::Start() {
  marginSlidePosition = 0.0f;
  nowState = isFirstFriend ? State::Run : State::Idle;
  Leader();
  ChangeActiveGun();
}

void Friend::FixedUpdate() {
  Gun* gun = ActiveGunComponent();
  switch (nowState) {
    case State::Idle:
      if (gun) StepIdle(*gun);
      break;
    case State::Run:
      StepRun(gun);
      break;
    case State::Shoot:
      if (gun) StepShoot(*gun);
      break;
    case State::MergeJumping:
    case State::Merge:
    case State::Wait:
      break;
  }
}

void Friend::StepIdle(Gun& gun) {
  if (!gun.PlayerHit()) return;
  // Members join only while the squad runs. A touch at any other time (before the start, or by
  // a member jumping onto the merge row) is forgotten, so the member list never changes under
  // the merge and a stale touch cannot pull a member in later.
  Player* leader = Leader();
  if (!leader || leader->GetState() != Player::State::Run) {
    gun.ColliderStatusClear();
    return;
  }
  RunStart();
}

void Friend::StepRun(Gun* gun) {
  engine::Transform& transform = GetTransform();
  const engine::Vec3 position = Player::ClampToSlideLimits(transform.Position() + moveDelta);
  transform.SetPosition(position);
  if (engine::SceneObject* next = nextFriend.Get()) {
    if (Friend* follower = next->GetComponent<Friend>()) follower->ChaseMove(moveDelta, position.x);
  }
  if (!gun) return;
  if (gun->MergeAreaHit()) {
    if (Player* leader = Leader()) leader->InMergeArea();
    nowState = State::Wait;
  }
  if (gun->LevelUpGate()) {
    // The gate's record is used up here: without this, a member whose next gun is missing keeps
    // reading the old gun's record and would level up on every step.
    gun->ColliderStatusClear();
    LevelUp();
  }
}

void Friend::StepShoot(Gun& gun) {
  shootTime += engine::Time::FixedDeltaTime();
  if (shootTime >= shootSpeed) {
    // The remainder is dropped: the real interval is rounded up to whole physics steps.
    shootTime = 0.0f;
    gun.Shoot(BulletPower());
  }
  Player* leader = Leader();
  if (!leader) return;
  if (gun.GoalBlockHit()) {
    leader->GameOver();
    return;
  }
  if (gun.EnemyHit()) {
    leader->KnockBack();
    // One contact knocks back once.
    gun.ColliderStatusClear();
  }
}

Gun* Friend::ActiveGunComponent() const {
  engine::SceneObject* gunObject = activeGun.Get();
  return gunObject ? gunObject->GetComponent<Gun>() : nullptr;
}

Player* Friend::Leader() {
  if (!player) {
    if (engine::SceneObject* leader = engine::FindObject(kLeaderName))
      player = leader->GetComponent<Player>();
  }
  return player.Get();
}

void Friend::Describe(engine::ComponentType<Friend>& type) {
  type.Field("level", &Friend::level)
      .Field("isFirstFriend", &Friend::isFirstFriend)
      .Field("mergeEffect", &Friend::mergeEffect)
      .Method("RunStart", &Friend::RunStart)
      .Method("ChangeActiveGun", &Friend::ChangeActiveGun)
      .Method("LevelUp", &Friend::LevelUp)
      .Method("Shoot", &Friend::Shoot)
      .Method("Wait", &Friend::Wait)
      .Method("AddFireRate", &Friend::AddFireRate);
}
