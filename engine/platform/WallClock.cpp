/*
 * Reports the millisecond part of the system clock unless s_fixed holds a value to report instead.
 */
#include "engine/platform/WallClock.h"

#include <atomic>
#include <chrono>

namespace engine {
namespace {
std::atomic<int> s_fixed{-1};
}

int WallClock::CurrentMillisecond() {
  const int fixed = s_fixed.load();
  if (fixed >= 0) return fixed;
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count() % 1000);
}

void WallClock::SetFixedMillisecond(std::optional<int> millisecond) {
  // Wrapped into 0..999, so no given value collides with the -1 that means unfixed: 1234 gives 234
  // and -1 gives 999.
  s_fixed.store(millisecond ? ((*millisecond % 1000) + 1000) % 1000 : -1);
}

}  // namespace engine
