#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace Orvane {

// A touch's phase as the game cares about it. Stationary and cancelled touches count as None.
enum class TouchInfo : std::int32_t {
  Began = 0,
  Moved = 1,
  Ended = 2,
  None = 99,
};

// This frame's touches reduced to what one-finger steering needs. Positions are screen pixels
// as the platform reports them: x to the right, y down.
class InputUtility {
 public:
  // Phase of touch `_buttonNumber` this frame; None when no finger is on the screen.
  static TouchInfo GetTouchPhase(int _buttonNumber);
  // Screen position of touch `buttonNumber`; (0, 0) when no finger is on the screen.
  static engine::Vec2 GetTouchPos(int buttonNumber);
  // True when at least one finger is on the screen this frame.
  static bool IsAnyTouchOn();
};

}  // namespace Orvane
