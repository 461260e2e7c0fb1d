#pragma once

#include <optional>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiAutomation.h"
#include "engine/ui/UiSystem.h"
#include "game/ui/Window.h"

namespace testsupport {

// Where a finger's tap on the element at `path` would reach and operate it now; nullopt, with
// the reason in `whyNot`, while it cannot be tapped yet.
inline std::optional<engine::Vec2> TapTarget(const engine::UiSystem& ui, const std::string& path,
                                             std::string& whyNot) {
  engine::SceneObject* object = engine::UiAutomation::FindByPath(path);
  // A switch's background ignores taps while its knob slides.
  const auto* control = object ? object->GetComponentInChildren<engine::Selectable>() : nullptr;
  if (control && !control->IsInteractable()) {
    whyNot = "not interactable";
    return std::nullopt;
  }
  // A window takes no close request while it fades in; a person is not that quick.
  const Window* window = object ? object->GetComponentInParent<Window>() : nullptr;
  if (window && window->IsDoingChange()) {
    whyNot = "its window is still fading";
    return std::nullopt;
  }
  return ui.FindElementCenter(path, &whyNot);
}

}  // namespace testsupport
