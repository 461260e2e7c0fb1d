#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/task/Task.h"

namespace engine {
template <class T>
class ComponentType;
}  // namespace engine

class Friend;
class MainCamera;
class PowerText;
class PowerTextFor3d;

// The squad leader, on the scene object named "Player". It owns the ordered member list (entry 0
// is `firstFriend`; members are only appended and never removed, so entries absorbed by the
// merge stay as dead handles), steers by horizontal swipes, runs forward every physics step,
// lines the members up, hands over to the merge, and reacts to enemy and goal blocks.
class Player : public engine::Component {
 public:
  enum class State : std::int32_t {
    Idle = 0,     // not moving; also during a knock-back jump
    Run,          // running and steering; members follow in a column
    MergeReady,   // the merge area was reached; the merge starts next frame
    Merge,        // the merge is running
    ShootingRun,  // running and steering with the merged members attached, shooting
    Goal,         // declared only
    End,          // declared only
    GameOver,     // the stage has ended; nothing moves
  };

  // Before the first frame: Idle, and `firstFriend` becomes entry 0 of the member list.
  void Init();
  // The run begins: Run, and the run's power text shows the total at once.
  void GameStart();
  // This frame's horizontal swipe in screen pixels (positive when the finger moved left) sets
  // the per-step displacement.
  void SetSwipe(float swipeDistance);
  // A member joins: appended, chained to the previous last one, lined up, sound and count-up.
  void AddFriend(engine::SceneObject& friendObject);
  // Places every member after the first in a column in front of the leader, 1 unit apart.
  void FromationVerticalOnly();
  // The leader's world position.
  engine::Vec3 GetPosition() const;
  // Entries of the member list, dead ones included.
  int GetFriendNum() const { return static_cast<int>(friendList.size()); }
  // A running member reached the merge area: the squad stops and straightens (Run only).
  void InMergeArea();
  // The merge: members onto a row one by one, equal levels merged, survivors carried to the
  // shooting start and attached to the leader, then the shooting run begins.
  engine::Task FriendMerge();
  // A shooting member touched an enemy block: jumps 3 units back, then runs on.
  void KnockBack();
  // A shooting member touched a goal block: everything stops; the end display follows.
  void GameOver();
  // Waits 0.5 s, then shows the end display.
  engine::Task ViewGameOver();

  // The current state.
  State GetState() const { return nowState; }
  // The sum of GunPower over the members that still exist.
  int TotalPower() const;
  // The member list in its current order.
  const std::vector<engine::Ref<engine::SceneObject>>& FriendList() const { return friendList; }
  // The per-step displacement.
  engine::Vec3 MoveDelta() const { return moveDelta; }
  // `position` with x held within the game's slide limits; leader and members obey the same.
  static engine::Vec3 ClampToSlideLimits(engine::Vec3 position);

  // At creation: Init.
  void Awake() override;
  // Every frame: starts the merge once the merge area was reached.
  void Update() override;
  // Every physics step: runs forward and steers in Run and ShootingRun; the column chases.
  void FixedUpdate() override;

  // Registers the fields and operations scene data may use.
  static void Describe(engine::ComponentType<Player>& type);

 private:
  using Row = std::vector<engine::Ref<engine::SceneObject>>;

  // Merges equal levels on the row until a pass finds none.
  engine::Task MergePasses(Row* row, float waitTime);
  // Total power leaving out one member (the one about to be absorbed).
  int TotalPowerExcept(const engine::SceneObject* left) const;
  // The scene's main camera, or nullptr (tests run without one).
  static MainCamera* Camera();
  // The member of a member-list entry; nullptr for an entry whose object is gone.
  static Friend* FriendOf(const engine::Ref<engine::SceneObject>& entry);

  float moveSpeed = 0.1f;
  engine::Ref<engine::SceneObject> firstFriend;
  engine::Ref<engine::SceneObject> hand;
  std::vector<engine::Ref<engine::SceneObject>> gunLocationListForMerge;
  engine::Ref<engine::SceneObject> gameOver;
  engine::Ref<PowerText> powerText;
  engine::Ref<PowerTextFor3d> powerTextForRun;
  State nowState = State::Idle;
  engine::Vec3 moveDelta{0.0f};
  std::vector<engine::Ref<engine::SceneObject>> friendList;
  engine::Vec3 mergeReadyPosition{0.0f};
};
