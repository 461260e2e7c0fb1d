/*
 * Switches the camera between following the leader and two tweened views, one for the merge and
 * one for shooting. Following happens in LateUpdate and only in PlayerChase; both views depend on
 * the state being Idle, or the follow would overwrite the tweened position. MergeAngle sets Idle
 * itself, while ShootingAngle leaves the state alone. The follow and the shooting view share
 * distanceToPlayer, measured at Start and again by ShootingChaseStart.
 */
#include "game/gameplay/MainCamera.h"

#include <algorithm>

#include "engine/core/Find.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/Tweens.h"

namespace {

constexpr const char* kLeaderName = "Player";
constexpr const char* kMergeStartAreaName = "MergeStartArea";

// The merge view: absolute x and y, z relative to the merge area, looking down and to the left.
constexpr float kMergeViewX = 5.2f;
constexpr float kMergeViewY = 10.58f;
constexpr float kMergeViewZFromArea = -6.3f;
constexpr float kMergeViewPitch = 28.5f;
constexpr float kMergeViewYaw = -25.8f;
constexpr float kMergeViewTime = 0.5f;

// The shooting view: absolute x and y, z behind the leader by the run offset.
constexpr float kShootingViewX = 3.4f;
constexpr float kShootingViewY = 14.0f;
constexpr float kShootingViewPitch = 32.07f;
constexpr float kShootingViewYaw = -6.0f;

// Sideways catch-up per second of frame time.
constexpr float kSideFollowRate = 2.0f;

}  // namespace

void MainCamera::ChaseStart() { nowState = State::PlayerChase; }

// Takes the present gap as the new offset, so the follow begins without a jump. With the camera at
// x 3.4 and the leader at 0.4, the x offset becomes 3. Call it once the shooting tween has ended,
// or a half-way offset is kept.
void MainCamera::ShootingChaseStart() {
  nowState = State::PlayerChase;
  MeasureDistanceToPlayer();
}

void MainCamera::MergeAngle() {
  engine::SceneObject* area = engine::FindObject(kMergeStartAreaName);
  // Set before the area check, so the follow stops even when the merge view is skipped.
  nowState = State::Idle;
  if (!area) {
    engine::Log::Error("[MainCamera] no active object \"{0}\": the merge view is skipped",
                       kMergeStartAreaName);
    return;
  }
  engine::Transform& transform = GetTransform();
  const float areaZ = area->GetTransform().Position().z;
  engine::TweenPosition(transform, engine::Vec3(kMergeViewX, kMergeViewY, areaZ + kMergeViewZFromArea),
                        kMergeViewTime);
  engine::TweenRotation(transform, engine::Vec3(kMergeViewPitch, kMergeViewYaw, CurrentRoll()),
                        kMergeViewTime);
}

void MainCamera::ShootingAngle(float moveTime) {
  engine::Transform& transform = GetTransform();
  engine::TweenRotation(transform, engine::Vec3(kShootingViewPitch, kShootingViewYaw, CurrentRoll()),
                        moveTime);
  engine::SceneObject* leader = Leader();
  if (!leader) return;
  // Computed once: the tween does not track a leader that moves meanwhile. A leader at z 50 with
  // offset -8 gives 42.
  const float targetZ = leader->GetTransform().Position().z + distanceToPlayer.z;
  engine::TweenPosition(transform, engine::Vec3(kShootingViewX, kShootingViewY, targetZ), moveTime);
}

void MainCamera::Start() {
  nowState = State::Idle;
  MeasureDistanceToPlayer();
}

void MainCamera::LateUpdate() {
  if (nowState != State::PlayerChase) return;
  engine::SceneObject* leader = Leader();
  if (!leader) return;
  const engine::Vec3 lead = leader->GetTransform().Position();
  engine::Transform& transform = GetTransform();
  engine::Vec3 camera = transform.Position();
  // At 0.02 s per frame t is 0.04, closing 4% of the sideways gap. The clamp stops frames longer
  // than 0.5 s from overshooting.
  const float t = std::clamp(kSideFollowRate * engine::Time::DeltaTime(), 0.0f, 1.0f);
  camera.x += (lead.x + distanceToPlayer.x - camera.x) * t;
  // No lag along the run: the squad must stay at the same depth in the picture.
  camera.z = lead.z + distanceToPlayer.z;
  transform.SetPosition(camera);
}

engine::SceneObject* MainCamera::Leader() {
  if (!_Player) _Player = engine::FindObject(kLeaderName);
  // LateUpdate asks every frame while chasing, so the flag limits the error to one report; the
  // lookup itself is still retried.
  if (!_Player && !m_reportedNoLeader) {
    m_reportedNoLeader = true;
    engine::Log::Error("[MainCamera] {0}: no _Player and no active object \"{1}\" to follow", Owner().Path(),
                       kLeaderName);
  }
  return _Player.Get();
}

void MainCamera::MeasureDistanceToPlayer() {
  // Without a leader the previous offset stays in place.
  if (engine::SceneObject* leader = Leader()) {
    distanceToPlayer = GetTransform().Position() - leader->GetTransform().Position();
  }
}

float MainCamera::CurrentRoll() const { return GetTransform().LocalEulerAngles().z; }

void MainCamera::Describe(engine::ComponentType<MainCamera>& type) {
  type.Field("_Player", &MainCamera::_Player)
      .Method("ChaseStart", &MainCamera::ChaseStart)
      .Method("ShootingChaseStart", &MainCamera::ShootingChaseStart)
      .Method("MergeAngle", &MainCamera::MergeAngle)
      .Method("ShootingAngle", &MainCamera::ShootingAngle);
}
