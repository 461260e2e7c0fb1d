/*
 * Combines the settings of the enabled groups on an object and its ancestors. Each query starts
 * from the neutral value, so an object without groups is opaque, interactable and blocking.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

namespace engine {
namespace {

template <class Visit>
void ForEachGroup(const SceneObject& object, Visit&& visit) {
  for (const SceneObject* node = &object; node; node = node->Parent()) {
    for (const CanvasGroup* group : node->GetComponents<CanvasGroup>()) {
      if (group->IsEnabled()) visit(*group);
    }
  }
}

}  // namespace

float CanvasGroup::AlphaOf(const SceneObject& object) {
  float alpha = 1.0f;
  // Clamping each factor stops one group from brightening another: 2.0 over 0.5 gives 0.5, not
  // 1.0.
  ForEachGroup(object, [&](const CanvasGroup& group) { alpha *= std::clamp(group.alpha, 0.0f, 1.0f); });
  return alpha;
}

bool CanvasGroup::InteractableAt(const SceneObject& object) {
  bool interactable = true;
  ForEachGroup(object, [&](const CanvasGroup& group) { interactable = interactable && group.interactable; });
  return interactable;
}

bool CanvasGroup::BlocksRaycastsAt(const SceneObject& object) {
  bool blocks = true;
  ForEachGroup(object, [&](const CanvasGroup& group) { blocks = blocks && group.blocksRaycasts; });
  return blocks;
}

}  // namespace engine
