#pragma once

#include <cstddef>

#include "engine/core/Math.h"
#include "engine/input/Touch.h"

namespace engine {

// Static access to this frame's touches, for game code. Reads TouchInput::Current(); with no
// touch input alive there are no touches and the screen is the 1080 x 1920 reference.
// Positions are drawable pixels, origin top-left, y down.
class Input {
 public:
  // Number of fingers in this frame's list (including those that ended this frame).
  static std::size_t TouchCount();
  // The i-th touch of this frame; an index out of range gives a Canceled touch with id -1.
  static Touch GetTouch(std::size_t index);
  // Drawable size in pixels.
  static Vec2 ScreenSize();
};

}  // namespace engine
