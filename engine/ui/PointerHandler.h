#pragma once

#include "engine/core/Math.h"

namespace engine {

// A pointer event as the UI delivers it. Positions are drawable pixels, origin top-left, y down.
struct PointerEvent {
  int fingerId = 0;
  Vec2 position{0.0f};       // where the finger is now
  Vec2 pressPosition{0.0f};  // where it went down
};

// Implemented by components that react to touches on their UI object (buttons, toggles, link
// labels, event triggers). A touch goes to the topmost raycast target under it and then to the
// nearest object, from that target up through its ancestors, that carries a PointerHandler; every
// enabled handler on that object gets the event. The calls come from the UI's dispatch in step 2
// of the frame, before any component's per-frame hook.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  // The finger went down on this object.
  virtual void OnPointerDown(const PointerEvent& /*event*/) {}
  // The finger that went down on this object went up (or was cancelled), wherever it is now.
  virtual void OnPointerUp(const PointerEvent& /*event*/) {}
  // The finger went down and up on this object; runs after OnPointerUp.
  virtual void OnPointerClick(const PointerEvent& /*event*/) {}
};

}  // namespace engine
