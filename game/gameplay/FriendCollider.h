#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace engine {
class Collider;
class SceneObject;
template <class T>
class ComponentType;
}  // namespace engine

// Sits on the trigger volume under a member's gun (tagged "Friend") and remembers the last thing
// that volume touched. The member reads it through its active gun's `Gun`; reading never clears
// it, so a contact stays reported until another one overwrites it or it is cleared.
class FriendCollider : public engine::Component {
 public:
  enum class State : std::int32_t {
    Idle = 0,          // nothing recorded (at start, after StatusClear)
    Hit = 1,           // another member's volume entered
    MergeArea = 2,     // the volume named "MergeStartArea" entered
    LevelUp = 3,       // a level-up gate reported this volume (Evolution)
    EnemyHit = 4,      // an enemy block entered
    GoalBlockHit = 5,  // a goal block entered
  };

  // Whether the last record is a touch by another member.
  bool PlayerHit() const { return nowState == State::Hit; }
  // Whether the last record is the merge area.
  bool MergeAreaHit() const { return nowState == State::MergeArea; }
  // Whether the last record is a level-up gate.
  bool LevelUpGate() const { return nowState == State::LevelUp; }
  // Whether the last record is an ordinary enemy block.
  bool EnemyHit() const { return nowState == State::EnemyHit; }
  // Whether the last record is a goal block.
  bool GoalBlockHit() const { return nowState == State::GoalBlockHit; }
  // Records a level-up (called by the level-up gate).
  void Evolution() { nowState = State::LevelUp; }
  // Forgets the last record.
  void StatusClear() { nowState = State::Idle; }
  // The last record.
  State GetState() const { return nowState; }

  // Before the first step: nothing recorded.
  void Start() override;
  // After a physics step, for each volume that began to overlap this one: records what it is.
  void OnTriggerEnter(engine::Collider& other) override;

  // The member a "Friend" volume belongs to: collider object → gun child → member; nullptr
  // when the volume does not stand two levels under anything.
  static engine::SceneObject* MemberObjectOf(engine::SceneObject& colliderObject);

  // Registers the operations scene data may use.
  static void Describe(engine::ComponentType<FriendCollider>& type);

 private:
  State nowState = State::Idle;
};
