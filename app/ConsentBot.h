#pragma once

#include <cstdint>

namespace engine {
class SceneObject;
class UiSystem;
}  // namespace engine

namespace app {

class BotFinger;

// Answers the consent windows of the preload scene as a user would: turns the confirm switch on,
// goes to the next page, agrees to the use of data, and presses OK, one tap at a time on the
// real controls of whichever window is shown.
class ConsentBot {
 public:
  ConsentBot(BotFinger& finger, engine::UiSystem& ui) : m_finger(finger), m_ui(ui) {}

  // One frame: taps the next control of the shown window when it is time to.
  void Step(std::uint64_t frame);
  // Whether the can-not-play window is shown: the flow cannot go on from there.
  bool IsStuck() const { return m_stuck; }

 private:
  // The next control to tap in the shown window, or nullptr when there is nothing to do.
  engine::SceneObject* NextControl() const;
  bool TapObject(engine::SceneObject& object);

  BotFinger& m_finger;
  engine::UiSystem& m_ui;
  std::uint64_t m_lastTapFrame = 0;
  bool m_stuck = false;
};

}  // namespace app
