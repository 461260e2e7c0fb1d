/*
 * Finds active objects by name or tag, handing VisitObjects a visitor whose return value says
 * whether the walk goes on.
 */
#include "engine/core/Find.h"

namespace engine {

SceneObject* FindObject(std::string_view name) {
  SceneObject* found = nullptr;
  VisitObjects(
      [&](SceneObject& object) {
        if (object.Name() != name) return true;
        found = &object;
        return false;
      },
      false);
  return found;
}

std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag) {
  std::vector<SceneObject*> found;
  VisitObjects(
      [&](SceneObject& object) {
        // Matches are stored in visiting order, so a parent precedes its children.
        if (object.CompareTag(tag)) found.push_back(&object);
        return true;
      },
      false);
  return found;
}

}  // namespace engine
