#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/Listener.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/PointerRouter.h"

namespace engine {

class TouchInput;

// The UI's runtime side: routes touches to UI objects (as a frame listener of the touch input, so
// in step 2 of the frame before any hook), records the overlay for the renderer, and answers
// automation. It covers every active root canvas of the loaded scenes; one instance per runtime.
// The screen size is the touch input's.
class UiSystem {
 public:
  // Starts routing the touches of `input`; stops when destroyed.
  explicit UiSystem(TouchInput& input);
  ~UiSystem();
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  // Records the UI: canvases in sort order, each object's graphics depth first, open pull-down
  // lists last; colours carry the canvas groups' alpha. Run by the renderer in step 8.
  void Draw(DrawList2D& list);
  // Draw as an overlay source for the renderer; valid while this UiSystem lives.
  std::function<void(DrawList2D&)> OverlaySource();

  // The visible elements (UiAutomation::Snapshot).
  nlohmann::json Snapshot() const;
  // Where to tap an element (UiAutomation::FindElementCenter).
  std::optional<Vec2> FindElementCenter(const std::string& path, std::string* whyNot = nullptr) const;
  // A resolver for ScriptedInput taps that logs why an element cannot be tapped.
  ScriptedInput::TapResolver TapResolver() const;

 private:
  void DispatchTouches();
  Vec2 ScreenSize() const;

  TouchInput& m_input;
  ListenerId m_listener = kNoListener;
  PointerRouter m_router;
};

}  // namespace engine
