#pragma once

#include <string_view>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace Orvane {

// Child lookups on a scene object.
class SceneObjectExtension {
 public:
  // The direct children in order; when `isIncludeInactive` is false, children whose own active
  // flag is off are skipped (ancestors' flags are not considered).
  static std::vector<engine::Transform*> GetChildren(const engine::SceneObject& self, bool isIncludeInactive);
  // The component T of the child `name` (a plain name or an "a/b" path), or nullptr.
  template <class T>
  static T* FindComponent(const engine::SceneObject& self, std::string_view name) {
    engine::SceneObject* child = self.FindChild(name);
    return child && child->IsLive() ? child->GetComponent<T>() : nullptr;
  }
};

// The same lookups on a transform.
class TransformExtension {
 public:
  static std::vector<engine::Transform*> GetChildren(const engine::Transform& self, bool isIncludeInactive) {
    return SceneObjectExtension::GetChildren(self.Owner(), isIncludeInactive);
  }
  template <class T>
  static T* FindComponent(const engine::Transform& self, std::string_view name) {
    return SceneObjectExtension::FindComponent<T>(self.Owner(), name);
  }
};

}  // namespace Orvane
