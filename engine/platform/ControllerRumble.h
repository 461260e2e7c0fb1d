#pragma once

#include <cstdint>

namespace engine {

// Desktop stand-in for the phone's vibrator: rumbles the first attached game controller through
// SDL. SDL's game-controller subsystem is started lazily, and only where a person may be holding
// a controller: headless runs and tests never start it themselves. Main thread only, like SDL's
// controller calls.
class ControllerRumble {
 public:
  // Motor strength of every rumble, on SDL's 0..0xFFFF scale (both motors).
  static constexpr std::uint16_t kIntensity = 0xC000;

  // Allows (true) or forbids (false) starting the game-controller subsystem on first use; the
  // runner calls it at start-up. Until it is called, starting is allowed only once SDL's video
  // subsystem is up, that is when a window exists.
  static void SetEnabled(bool enabled);
  // Whether a rumble may start the game-controller subsystem now.
  static bool IsEnabled();

  // Rumbles the first attached game controller for `milliseconds` at kIntensity. Returns whether
  // a controller took the request: false for a duration below 1 ms, without a controller, for a
  // controller without rumble, or when the subsystem is down and may not be started.
  static bool Rumble(std::int32_t milliseconds);
};

}  // namespace engine
