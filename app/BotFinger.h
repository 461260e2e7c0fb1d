#pragma once

#include <optional>

#include "engine/core/Math.h"

namespace engine {
class TouchInput;
}

namespace app {

// Finger 0 as the bot uses it: taps (down in one frame, up in the next) and a held finger that
// slides sideways. Events go into the touch input like a real finger's, so the game sees no
// difference. Call BeginFrame once per frame before the input step.
class BotFinger {
 public:
  explicit BotFinger(engine::TouchInput& input) : m_input(input) {}

  // Finishes a tap begun in the previous frame.
  void BeginFrame();
  // Whether a tap is still to be finished.
  bool Busy() const { return m_tapAt.has_value(); }
  // Down at `at` now, up there next frame.
  void Tap(engine::Vec2 at);
  // Whether the finger is held down.
  bool IsDown() const { return m_heldAt.has_value(); }
  // Puts the finger down at `at` and keeps it there.
  void Press(engine::Vec2 at);
  // Slides the held finger sideways by `dx` pixels (positive to the right).
  void MoveBy(float dx);
  // Lifts the held finger.
  void Release();
  // Where the held finger is; the screen centre's x when it is up.
  float HeldX() const;
  engine::Vec2 ScreenSize() const;

 private:
  engine::TouchInput& m_input;
  std::optional<engine::Vec2> m_tapAt;
  std::optional<engine::Vec2> m_heldAt;
};

}  // namespace app
