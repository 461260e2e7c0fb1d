#pragma once

#include "engine/core/Ref.h"
#include "game/ui/Window.h"

namespace engine {
class Toggle;
template <class T>
class ComponentType;
}  // namespace engine

// The opt-out window of the CCPA, JP and Other regions: one check box by which the user stops
// the sale and tracking of their data, once and for good. The box's child "ToggleCheckImage" is
// the check mark; the window's child "SuccessText" confirms the opt-out.
class OptoutWindow : public Window {
 public:
  // Shows the opted-out state (check mark on, box locked) or the not-opted-out one.
  void UpdateOptoutView(bool _isOptOut);

  // Registers the editor-set fields.
  static void Describe(engine::ComponentType<OptoutWindow>& type);

 protected:
  // At creation: follows the check box.
  void OnAwake() override;
  // Before each opening: shows the stored opt-out.
  void OnPreOpen() override;

  engine::Ref<engine::Toggle> _ConfirmToggle;

 private:
  // The check box changed, whatever its new value: opt out everywhere and confirm.
  void OnConfirmToggle(bool _isOn);
};
