#pragma once

#include "engine/core/Math.h"

namespace engine {

// Where a finger is in its press this frame.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger in one frame. Positions are pixels of the drawable area (the GL back buffer, not
// window points): origin at the top-left corner, x to the right, y DOWN, as SDL reports them.
// The mouse is finger 0 while its left button is held.
struct Touch {
  int fingerId = -1;
  Vec2 position{0.0f};
  Vec2 deltaPosition{0.0f};  // movement since the previous frame; zero in the Began frame
  TouchPhase phase = TouchPhase::Canceled;
};

// Lower-case name of a phase ("began", "moved", "stationary", "ended", "canceled").
const char* TouchPhaseName(TouchPhase phase);

}  // namespace engine
