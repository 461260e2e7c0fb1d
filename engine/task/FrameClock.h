#pragma once

#include <cstdint>

namespace engine {

// The frame loop's counters as frame tasks see them; the loop hands a fresh one to the scheduler each frame.
struct FrameClock {
  std::uint64_t frame = 0;    // frames since start
  double time = 0.0;          // seconds of scaled game time
  double unscaledTime = 0.0;  // seconds of real time, unaffected by the time scale
};

}  // namespace engine
