#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/input/Touch.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class Dropdown;
class SceneObject;

// Turns this frame's touches into pointer events on UI objects. A touch that begins goes to the
// topmost raycast target under it and from there to the nearest object (itself or an ancestor)
// with a PointerHandler; under a non-interactable canvas group it is stopped there and nothing
// reacts. The press keeps that object until the finger ends: it gets OnPointerUp wherever the
// finger is then, and OnPointerClick only when the finger ends over the same object. While a
// pull-down list is open, a touch on it drives the list and any other touch just closes it.
class PointerRouter {
 public:
  // Handles the touches of one frame.
  void Dispatch(const std::vector<Touch>& touches, Vec2 screenSize);
  // Drops every press without sending events (the UI system goes away).
  void Reset() { m_presses.clear(); }

  // The object that would take a touch at `point` (the handler the event bubbles to), or nullptr.
  static SceneObject* HandlerFor(SceneObject& hit);

 private:
  struct Press {
    int fingerId = 0;
    Vec2 pressPosition{0.0f};
    Ref<SceneObject> handler;  // gets up and click
    Ref<Dropdown> list;        // the open list this finger drives
  };

  void Begin(const Touch& touch, Vec2 screenSize);
  void Move(const Touch& touch);
  void End(const Touch& touch, Vec2 screenSize);
  Press* FindPress(int fingerId);

  std::vector<Press> m_presses;
};

}  // namespace engine
