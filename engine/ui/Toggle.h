#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

template <class T>
class ComponentType;
class ToggleGroup;

// An on/off control: a click flips it. Its `graphic` object (a check mark, a knob) is active
// exactly while it is on. In a ToggleGroup, turning one on turns the others off (their events
// run first), and a group that does not allow switching off keeps its last on toggle on.
class Toggle : public Selectable {
 public:
  Event<bool> onValueChanged;

  // The current value.
  bool IsOn() const { return m_isOn; }
  // Changes the value; runs onValueChanged when it changed.
  void SetIsOn(bool on);
  // Changes the value without running onValueChanged (the group still turns the others off,
  // silently too).
  void SetIsOnWithoutNotify(bool on);
  // The object shown while on, or nullptr.
  SceneObject* GraphicObject() const { return m_graphic.Get(); }
  // Sets the object shown while on and shows or hides it for the current value.
  void SetGraphicObject(SceneObject* graphic);
  // The group the toggle belongs to, or nullptr.
  ToggleGroup* Group() const { return m_group.Get(); }
  // Moves the toggle to another group (nullptr: none).
  void SetGroup(ToggleGroup* group);

  // A finger went down and up on the toggle: flips it when interactable.
  void OnPointerClick(const PointerEvent& event) override;

  // Registers the fields scene data may set (UiRegistration.cpp).
  static void Describe(ComponentType<Toggle>& type);

 protected:
  // Joins its group.
  void OnEnable() override;
  // Leaves its group (and forgets presses).
  void OnDisable() override;
  // Shows or hides the graphic for the value the scene data set.
  void Start() override { ShowGraphic(); }

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void ShowGraphic();

  bool m_isOn = false;
  Ref<SceneObject> m_graphic;
  Ref<ToggleGroup> m_group;
};

}  // namespace engine
