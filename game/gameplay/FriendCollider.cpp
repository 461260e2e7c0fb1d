/*
 * Turns trigger contacts into one remembered state that the member polls in its own physics step.
 * A recognised contact replaces the previous one, so when several arrive before the member reads,
 * the last one wins. Money is the exception: it is handled on the spot.
 */
#include "game/gameplay/FriendCollider.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/gameplay/Enemy.h"
#include "game/gameplay/Money.h"

namespace {

constexpr const char* kFriendTag = "Friend";
constexpr const char* kMergeStartAreaName = "MergeStartArea";
constexpr const char* kEnemyTag = "Enemy";
constexpr const char* kMoneyTag = "Money";

}  // namespace

void FriendCollider::Start() { nowState = State::Idle; }

void FriendCollider::OnTriggerEnter(engine::Collider& other) {
  engine::SceneObject& object = other.Owner();
  // The tag is tested before the name, so a Friend-tagged object counts as a member touch whatever
  // it is called.
  if (object.CompareTag(kFriendTag)) {
    nowState = State::Hit;
  } else if (object.Name() == kMergeStartAreaName) {
    nowState = State::MergeArea;
  } else if (object.CompareTag(kEnemyTag)) {
    // An enemy-tagged volume without a block behind it counts as an ordinary block.
    const Enemy* enemy = object.GetComponent<Enemy>();
    nowState = enemy && enemy->IsGoalBlock() ? State::GoalBlockHit : State::EnemyHit;
  } else if (object.CompareTag(kMoneyTag)) {
    // Leaves nowState untouched, so collecting money cannot erase a contact the member has yet to
    // read.
    if (Money* money = object.GetComponent<Money>()) money->GetEffect();
  }
}

engine::SceneObject* FriendCollider::MemberObjectOf(engine::SceneObject& colliderObject) {
  engine::SceneObject* gun = colliderObject.Parent();
  return gun ? gun->Parent() : nullptr;
}

void FriendCollider::Describe(engine::ComponentType<FriendCollider>& type) {
  type.Method("Evolution", &FriendCollider::Evolution).Method("StatusClear", &FriendCollider::StatusClear);
}
