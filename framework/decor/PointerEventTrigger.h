#pragma once

#include "engine/core/Component.h"
#include "engine/scene/Event.h"
#include "engine/ui/PointerHandler.h"

namespace engine {
template <class T>
class ComponentType;
}  // namespace engine

namespace Orvane {

// Turns presses on its UI element into scene-bound events: on press, every frame while held,
// and on release.
class PointerEventTrigger : public engine::Component, public engine::PointerHandler {
 public:
  // The pointer went down on the element: the press event, then holding starts.
  void OnPointerDown(const engine::PointerEvent& data) override;
  // The pointer went up: the release event, then holding ends.
  void OnPointerUp(const engine::PointerEvent& data) override;
  // Every frame: the hold event while the pointer is down on the element.
  void Update() override;

  bool IsHold() const { return isHold; }

  // Bindable in scene data; listeners may also be added in code.
  engine::Event<> _OnPointerDownEvent;
  engine::Event<> _OnPointerHoldEvent;
  engine::Event<> _OnPointerUpEvent;

  // Registers the fields scene data may set.
  static void Describe(engine::ComponentType<PointerEventTrigger>& type);

 private:
  bool isHold = false;
};

}  // namespace Orvane
