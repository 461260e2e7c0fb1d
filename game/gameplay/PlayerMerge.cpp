// The merge: the leader's frame task that turns the column into one row of merged shooters.
#include <algorithm>

#include "engine/core/Find.h"
#include "engine/core/Objects.h"
#include "engine/platform/Log.h"
#include "engine/tween/Tweens.h"
#include "game/effects/PowerText.h"
#include "game/gameplay/Friend.h"
#include "game/gameplay/MainCamera.h"
#include "game/gameplay/Player.h"
#include "game/maingame/StageStats.h"

namespace {

constexpr const char* kShootingStartName = "ShootingStartArea";
constexpr std::size_t kRowStartMarker = 2;  // entry of gunLocationListForMerge where the row begins
constexpr float kBaseWaitTime = 0.2f;
constexpr float kRowSpacing = 1.5f;
constexpr float kColumnCloseUpTime = 0.1f;
constexpr float kMergeCountUpTime = 0.05f;
constexpr double kBeforeCarryWait = 0.5;
constexpr float kCarryTime = 0.3f;
constexpr float kShootingViewTime = 0.3f;
constexpr double kBeforeShootingWait = 0.4;

}  // namespace

// Suspends many times while members move, so handles are checked again after waits. Both early
// exits leave nowState at Merge: FixedUpdate then keeps the leader still and Update does not start
// the task again.
engine::Task Player::FriendMerge() {
  if (PowerText* text = powerText.Get()) {
    text->ChangePowerText(TotalPower(), 0.0f);
    text->On();
  }
  const float waitTime = kBaseWaitTime;
  // The size is tested first, so the marker is indexed only when the list has at least three
  // entries.
  if (gunLocationListForMerge.size() <= kRowStartMarker || !gunLocationListForMerge[kRowStartMarker]) {
    engine::Log::Error(
        "[Player] {0}: gunLocationListForMerge has no entry {1} to start the merge row; "
        "the squad stays in the merge area",
        Owner().Path(), kRowStartMarker);
    co_return;
  }
  const engine::Vec3 basePosition = gunLocationListForMerge[kRowStartMarker]->GetTransform().Position();
  Row gunListOnDesk;

  // The member that joined last stands at the front of the column and leaves it first.
  std::reverse(friendList.begin(), friendList.end());
  // Stays one ahead of index and marks the first member still waiting in the column.
  std::size_t nextFriendIndex = 1;
  for (std::size_t index = 0; index < friendList.size(); ++index) {
    // Copied, not referenced: the loop body suspends, and a reference into friendList would dangle
    // if the vector grew in the meantime.
    const engine::Ref<engine::SceneObject> friendObject = friendList[index];
    // Settles the row before the next member is sent, so its slot is counted from what is left
    // after merging. With fewer than two on the row this returns without waiting.
    co_await MergePasses(&gunListOnDesk, waitTime);
    co_await engine::WaitSeconds(waitTime * 0.5f);

    // The waiting column closes up behind the member that leaves it (world z: see
    // Friend::ForwardForReadyMerge).
    if (nextFriendIndex < friendList.size() && friendObject && friendList[nextFriendIndex]) {
      // Measured from the current positions before the leaving member jumps away. With members at
      // z 12, 11 and 10 the gap is 1, and the same gap is handed to everyone still waiting.
      const float gap = friendObject->GetTransform().Position().z -
                        friendList[nextFriendIndex]->GetTransform().Position().z;
      for (std::size_t waiting = nextFriendIndex; waiting < friendList.size(); ++waiting) {
        if (Friend* member = FriendOf(friendList[waiting]))
          member->ForwardForReadyMerge(gap, kColumnCloseUpTime);
      }
    }
    ++nextFriendIndex;

    if (Friend* member = FriendOf(friendObject)) {
      // Slots run towards negative x by the row's present size: from a base x of 3, sizes 0, 1 and
      // 2 give 3, 1.5 and 0.
      const float slotX = basePosition.x - kRowSpacing * static_cast<float>(gunListOnDesk.size());
      member->MergeAreaJump(engine::Vec3(slotX, basePosition.y, basePosition.z), waitTime);
      gunListOnDesk.push_back(friendObject);  // on the row at once, while still in the air
    }
  }
  co_await MergePasses(&gunListOnDesk, waitTime);
  co_await engine::WaitSeconds(kBeforeCarryWait);

  engine::SceneObject* shootingStart = engine::FindObject(kShootingStartName);
  if (!shootingStart) {
    engine::Log::Error("[Player] {0}: no active object \"{1}\"; the squad stays in the merge area",
                       Owner().Path(), kShootingStartName);
    co_return;
  }
  engine::Transform& transform = GetTransform();
  // The leader moves before the members are attached, because their tween targets below are local
  // to its new place.
  transform.SetPosition(shootingStart->GetTransform().Position());
  for (std::size_t k = 0; k < gunListOnDesk.size(); ++k) {
    engine::SceneObject* member = gunListOnDesk[k].Get();
    if (!member) continue;
    member->SetParent(&Owner(), true);
    // Survivors stand 2 units apart: k = 0, 1, 2 gives local x 1, -1, -3.
    const float localX = 1.0f - 2.0f * static_cast<float>(k);
    engine::TweenLocalPosition(member->GetTransform(), engine::Vec3(localX, 0.5f, 0.0f), kCarryTime);
  }
  if (PowerText* text = powerText.Get()) text->Off();
  if (MainCamera* camera = Camera()) camera->ShootingAngle(kShootingViewTime);
  // At 0.4 s this outlasts both the carry and the camera swing of 0.3 s, so the members are in
  // place and ShootingChaseStart measures its offset from a camera at rest.
  co_await engine::WaitSeconds(kBeforeShootingWait);

  nowState = State::ShootingRun;
  if (MainCamera* camera = Camera()) camera->ShootingChaseStart();
  for (const auto& entry : gunListOnDesk) {
    if (Friend* member = FriendOf(entry)) member->Shoot();
  }
  co_await engine::NextFrame();
}

// Each merge keeps the earlier entry and removes the later one. The row belongs to the caller's
// suspended frame, so the pointer stays valid while the caller awaits this task. The loop ends
// because each further pass requires that the last one shortened the row.
engine::Task Player::MergePasses(Row* row, float waitTime) {
  bool merged = true;
  while (merged && row->size() >= 2) {
    merged = false;
    for (std::size_t i = 0; i < row->size(); ++i) {
      const Friend* keeper = FriendOf((*row)[i]);
      if (!keeper) continue;
      // Taken once per scan: a member that levels up here goes on absorbing its former level.
      const int level = keeper->Level();
      // With four equal members A, B, C, D, A absorbs B at j = 1 and the row becomes A, C, D. The
      // scan goes on at j = 2, so A absorbs D as well, and C is left for the next pass to compare.
      for (std::size_t j = i + 1; j < row->size(); ++j) {
        const Friend* candidate = FriendOf((*row)[j]);
        if (!candidate || candidate->Level() != level) continue;
        co_await engine::WaitSeconds(waitTime);
        // Either object may have gone during the wait, so both handles are tested before their
        // transforms are used, and again after the tween.
        if (!(*row)[i] || !(*row)[j]) continue;
        engine::TweenPosition((*row)[j]->GetTransform(), (*row)[i]->GetTransform().Position(), waitTime);
        co_await engine::WaitSeconds(waitTime);
        Friend* survivor = FriendOf((*row)[i]);
        engine::SceneObject* absorbed = (*row)[j].Get();
        if (!survivor || !absorbed) continue;
        // The survivor levels up before the total is taken, so the text shows its new power, while
        // the absorbed member, still in friendList, is left out by hand.
        survivor->LevelUp();
        if (PowerText* text = powerText.Get())
          text->ChangePowerText(TotalPowerExcept(absorbed), kMergeCountUpTime);
        engine::Destroy(*absorbed);
        ++StageStats::Current().merges;
        // The scan goes on after the removed place; what moved into it is seen in the next pass.
        row->erase(row->begin() + static_cast<std::ptrdiff_t>(j));
        merged = true;
      }
    }
  }
}

// If the survivor now has power 8 and the absorbed member 5, a pair alone in the list gives 8, not
// 13.
int Player::TotalPowerExcept(const engine::SceneObject* left) const {
  int total = 0;
  for (const auto& entry : friendList) {
    if (entry.Get() == left) continue;
    if (const Friend* member = FriendOf(entry)) total += member->GunPower();
  }
  return total;
}
