#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
template <class T>
class ComponentType;
}  // namespace engine

// Holds a list of members for scene data; the merge itself is run by the leader and never reads
// it.
class MergeController : public engine::Component {
 public:
  // The members listed in scene data.
  const std::vector<engine::Ref<engine::SceneObject>>& FriendList() const { return friendList; }

  // Registers the fields scene data may use.
  static void Describe(engine::ComponentType<MergeController>& type);

 private:
  std::vector<engine::Ref<engine::SceneObject>> friendList;
};
