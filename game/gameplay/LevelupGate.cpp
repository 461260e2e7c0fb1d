#include "game/gameplay/LevelupGate.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/gameplay/FriendCollider.h"
#include "game/maingame/StageStats.h"

namespace {

constexpr const char* kFriendTag = "Friend";

}  // namespace

void LevelupGate::OnTriggerEnter(engine::Collider& other) {
  engine::SceneObject& colliderObject = other.Owner();
  if (!colliderObject.CompareTag(kFriendTag)) return;
  FriendCollider* recorder = colliderObject.GetComponent<FriendCollider>();
  if (!recorder) return;
  // A level-up swaps the member's gun, and the new gun's collider enters the gate afresh while
  // the member is still inside it; counting members, not colliders, keeps it to one level per
  // gate.
  engine::SceneObject* member = FriendCollider::MemberObjectOf(colliderObject);
  if (!member) member = &colliderObject;
  if (HasHit(*member)) return;
  hitGuns.emplace_back(member);
  recorder->Evolution();
  ++StageStats::Current().gatesApplied;
}

bool LevelupGate::HasHit(const engine::SceneObject& member) const {
  return std::any_of(hitGuns.begin(), hitGuns.end(),
                     [&member](const engine::Ref<engine::SceneObject>& hit) { return hit.Get() == &member; });
}

void LevelupGate::Describe(engine::ComponentType<LevelupGate>& type) { (void)type; }
