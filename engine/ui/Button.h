#pragma once

#include "engine/scene/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

template <class T>
class ComponentType;

// A push button: a finger that goes down and up on it clicks it.
class Button : public Selectable {
 public:
  Event<> onClick;

  // Clicks the button from code, as a finger would: nothing happens while it is not interactable.
  void Click();
  // A finger went down and up on the button.
  void OnPointerClick(const PointerEvent& event) override;

  // Registers the fields scene data may set (UiRegistration.cpp).
  static void Describe(ComponentType<Button>& type);
};

}  // namespace engine
