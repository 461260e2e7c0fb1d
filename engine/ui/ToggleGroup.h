#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

template <class T>
class ComponentType;
class Toggle;

// Makes its toggles exclusive: at most one is on. Toggles join while they are active and enabled.
// Without allowSwitchOff one of them is always on: at its start the group turns the first one on
// if none is, and the on toggle cannot be turned off by a click or by SetIsOn(false).
class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;

  // The toggles that have joined, in the order they joined.
  std::vector<Toggle*> Toggles() const;
  // The joined toggles that are on.
  std::vector<Toggle*> ActiveToggles() const;
  // Whether some joined toggle is on.
  bool AnyTogglesOn() const;
  // Turns every toggle off, even without allowSwitchOff (running their events unless asked not to).
  void SetAllTogglesOff(bool notify = true);
  // SetAllTogglesOff with events, for scene data to bind.
  void TurnAllOff() { SetAllTogglesOff(true); }

  // Registers the fields scene data may set (UiRegistration.cpp).
  static void Describe(ComponentType<ToggleGroup>& type);

 protected:
  // Fixes the state the scene data left: one toggle on when switching off is not allowed, never two.
  void Start() override { EnsureValidState(); }

 private:
  friend class Toggle;
  void Join(Toggle& toggle);
  void Leave(Toggle& toggle);
  // A member turned on: the others go off.
  void TurnOthersOff(const Toggle& on, bool notify);
  bool IsLastOn(const Toggle& toggle) const;
  void EnsureValidState();

  std::vector<Ref<Toggle>> m_toggles;
  bool m_clearing = false;  // SetAllTogglesOff is running: members may go off regardless
};

}  // namespace engine
