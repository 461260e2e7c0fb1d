#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
template <class T>
class ComponentType;
class Collider;
}  // namespace engine

// A level-up gate: a trigger volume that raises the level of each member passing through it,
// once per member. The member levels up at its next physics step; the gate stays.
class LevelupGate : public engine::Component {
 public:
  // After a physics step: a member's collider ("Friend") entering reports a level-up to it,
  // unless that member was already levelled by this gate.
  void OnTriggerEnter(engine::Collider& other) override;

  // Registers the type for scene data (its list is kept by code).
  static void Describe(engine::ComponentType<LevelupGate>& type);

 private:
  // Whether `member` was already levelled by this gate.
  bool HasHit(const engine::SceneObject& member) const;

  std::vector<engine::Ref<engine::SceneObject>> hitGuns;
};
