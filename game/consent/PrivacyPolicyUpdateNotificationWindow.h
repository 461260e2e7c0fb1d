#pragma once

#include "engine/core/Ref.h"
#include "game/ui/Window.h"

namespace engine {
template <class T>
class ComponentType;
}  // namespace engine

class SlideToggle;

// Asks for confirmation when the privacy policy changed since the last consent. Its owner (the
// preload scene) records the confirmation on OK; OK closes the window.
class PrivacyPolicyUpdateNotificationWindow : public Window {
 public:
  // Registers the editor-set fields.
  static void Describe(engine::ComponentType<PrivacyPolicyUpdateNotificationWindow>& type);

 protected:
  // At creation: follows the confirm switch.
  void OnAwake() override;

 private:
  // The confirm switch changed: OK is pressable exactly while it is on.
  void OnConfirmToggle();

  engine::Ref<SlideToggle> _ConfirmToggle;
};
