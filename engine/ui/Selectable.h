#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/scene/Color.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

template <class T>
class ComponentType;

// Base of the controls a finger operates (Button, Toggle, Dropdown): the interactable flag, the
// pressed state and the colour tint it puts on its target graphic (normal, pressed, disabled).
// A control reacts only while it is interactable: its own flag is on, it is active and enabled,
// and no canvas group above it is non-interactable.
class Selectable : public Component, public PointerHandler {
 public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;  // unset: the graphic on the control's own object
  Color normalColor = Color::White();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  // Whether a touch would operate the control now.
  bool IsInteractable() const;
  // Whether a finger that went down on the control is still down.
  bool IsPressed() const { return !m_pressingFingers.empty(); }
  // The graphic that shows the tint, or nullptr.
  Graphic* TargetGraphic() const;
  // Puts the tint of the current state on the target graphic. The UI system calls it for every
  // visible control before drawing, so state changes from anywhere (groups too) show.
  void ApplyTint() const;

  // A finger went down on the control: it shows pressed until that finger goes up.
  void OnPointerDown(const PointerEvent& event) override;
  // The pressing finger went up or was cancelled.
  void OnPointerUp(const PointerEvent& event) override;

  // Registers the fields scene data may set (UiRegistration.cpp).
  static void Describe(ComponentType<Selectable>& type);

 protected:
  // When it stops getting hooks, it forgets its presses.
  void OnDisable() override { m_pressingFingers.clear(); }

 private:
  std::vector<int> m_pressingFingers;
};

}  // namespace engine
