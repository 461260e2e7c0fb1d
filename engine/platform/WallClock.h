#pragma once

#include <optional>

namespace engine {

// The local wall-clock time as the game reads it. Reproducible runs fix the millisecond the game
// seeds its random generator from.
class WallClock {
 public:
  // The millisecond component (0..999) of the current local time, or the fixed value.
  static int CurrentMillisecond();
  // Fixes (or, with nullopt, releases) the millisecond CurrentMillisecond reports.
  static void SetFixedMillisecond(std::optional<int> millisecond);
};

}  // namespace engine
