#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace engine {

// Visits every object of every scene (scene order, then depth first, children in order); the
// visitor returns false to stop. Inactive subtrees are skipped unless `includeInactive`.
template <class Visitor>
bool VisitObjects(Visitor&& visit, bool includeInactive);

// The first component of type T in the loaded scenes (active objects only unless asked).
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  T* found = nullptr;
  VisitObjects(
      [&](SceneObject& object) {
        found = object.GetComponent<T>();
        return found == nullptr;
      },
      includeInactive);
  return found;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> found;
  VisitObjects(
      [&](SceneObject& object) {
        for (T* component : object.GetComponents<T>()) found.push_back(component);
        return true;
      },
      includeInactive);
  return found;
}

// The first active object with this name in the loaded scenes, or nullptr.
SceneObject* FindObject(std::string_view name);
// Active objects with this tag.
std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag);

namespace detail {
template <class Visitor>
bool VisitTree(SceneObject& object, Visitor& visit, bool includeInactive) {
  if (!object.IsLive() || (!includeInactive && !object.ActiveSelf())) return true;
  if (!visit(object)) return false;
  for (const auto& child : object.Children()) {
    if (!VisitTree(*child, visit, includeInactive)) return false;
  }
  return true;
}
}  // namespace detail

template <class Visitor>
bool VisitObjects(Visitor&& visit, bool includeInactive) {
  for (const auto& scene : Runtime::Current().Scenes()) {
    if (!scene->IsLive()) continue;
    for (const auto& root : scene->RootObjects()) {
      if (!detail::VisitTree(*root, visit, includeInactive)) return false;
    }
  }
  return true;
}

}  // namespace engine
