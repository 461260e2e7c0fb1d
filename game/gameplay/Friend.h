#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/task/Task.h"

namespace engine {
class ParticleSystem;
template <class T>
class ComponentType;
}  // namespace engine

class Gun;
class Player;

// A squad member. It stands idle until the running squad touches it, then runs in the leader's
// column, levels up at gates, takes part in the merge and finally shoots while attached to the
// leader. Its children hold one gun per level ("Lv1", "Lv2", ...; only the current one is
// active) and "MagicBuffBlue" with the level-up effect; each gun's `Gun` relays the contacts of
// the `FriendCollider` below it. Motion is per physics step, along world axes.
class Friend : public engine::Component {
 public:
  enum class State : std::int32_t {
    Idle = 0,      // on the stage, waiting to be touched
    Run,           // running in the column
    MergeJumping,  // jumping onto the merge row
    Merge,         // standing on the merge row
    Shoot,         // attached to the leader, shooting
    Wait,          // stopped: merge area reached, waiting for the merge, or stage over
  };

  // Joins the squad: Run, and the leader appends this member.
  void RunStart();
  // Follows the previous member: same forward step, a damped sideways step towards its new x.
  void ChaseMove(engine::Vec3 prevFriendMoveDelta, float prevFriendPositionX);
  // Replaces the per-step displacement.
  void SetMoveDelta(engine::Vec3 _moveDelta) { moveDelta = _moveDelta; }
  // The member that joined right after this one (nullptr for none); it is chased on.
  void SetNextFriend(engine::SceneObject* _nextFriend) { nextFriend = _nextFriend; }
  // World position.
  engine::Vec3 GetPosition() const;
  // Activates the gun child of the current level and deactivates the other guns.
  void ChangeActiveGun();
  // One level more: shorter shot interval, the next gun, the effect and the sound.
  void LevelUp();
  // Plays the level-up effect, waits one frame, ends.
  engine::Task PlayLevelUpEffect();
  // The current level.
  int Level() const { return level; }
  // Stops (Wait) and moves sideways to world x `sidePosition` at once.
  void ReadyMerge(float sidePosition);
  // Moves forward by `movePos` along z over `playTime` seconds (the waiting column closes up).
  void ForwardForReadyMerge(float movePos, float playTime);
  // Jumps onto a merge-row slot over `waitTime` seconds, turning sideways; Merge on landing.
  void MergeAreaJump(engine::Vec3 newPosition, float waitTime);
  // Moves to world position `pos` over `moveTime` seconds.
  void MergeMove(engine::Vec3 pos, float moveTime);
  // Whether the merge jump is under way.
  bool IsMergeJumping() const { return nowState == State::MergeJumping; }
  // Starts shooting.
  void Shoot() { nowState = State::Shoot; }
  // Stops: no motion, no shots, no contact checks.
  void Wait() { nowState = State::Wait; }
  // A fire-rate gate's value: each point shortens the shot interval by 0.05 s, never below 0.1 s.
  void AddFireRate(int addRate);
  // Bullet power: power × 1.8 + level (a bullet does level + 1 damage).
  float BulletPower() const;
  // This member's share of the squad's total power.
  int GunPower() const;
  // The shot interval in seconds.
  float ShootSpeed() const { return shootSpeed; }
  // The current state.
  State GetState() const { return nowState; }
  // The active gun child, or nullptr.
  engine::SceneObject* ActiveGun() const { return activeGun.Get(); }

  // Before the first step: Run for the first member, else Idle; finds the leader; shows the gun.
  void Start() override;
  // Every physics step: joining, running, or shooting, by state.
  void FixedUpdate() override;

  // Registers the fields and operations scene data may use.
  static void Describe(engine::ComponentType<Friend>& type);

 private:
  // Idle: a touch by a running member makes this one join.
  void StepIdle(Gun& gun);
  // Run: moves, passes the chase on, and acts on the merge area and level-up gates.
  void StepRun(Gun* gun);
  // Shoot: fires when the interval is up, and acts on goal and enemy blocks.
  void StepShoot(Gun& gun);
  // The `Gun` of the active gun child, or nullptr.
  Gun* ActiveGunComponent() const;
  // The leader, looked up again if it was not found at start.
  Player* Leader();

  State nowState = State::Idle;
  engine::Vec3 moveDelta{0.0f};
  float marginSlidePosition = 0.0f;
  engine::Ref<engine::SceneObject> nextFriend;
  engine::Ref<Player> player;
  engine::Ref<engine::SceneObject> activeGun;
  float shootTime = 0.0f;
  float shootSpeed = 1.0f;
  std::int32_t level = 1;
  float power = 1.0f;
  bool isFirstFriend = false;
  engine::Ref<engine::ParticleSystem> mergeEffect;
};
