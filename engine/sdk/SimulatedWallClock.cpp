#include "engine/sdk/SimulatedWallClock.h"

#include <algorithm>

namespace engine {

void SimulatedWallClock::Advance(double seconds) {
  if (!(seconds > 0.0)) return;
  // A day per step is far more than a frame; the cap keeps the conversion from overflowing.
  const auto step =
      std::chrono::round<std::chrono::nanoseconds>(std::chrono::duration<double>(std::min(seconds, 86400.0)));
  m_elapsedNanoseconds.fetch_add(step.count(), std::memory_order_relaxed);
}

std::chrono::system_clock::time_point SimulatedWallClock::Now() const {
  const std::chrono::nanoseconds elapsed(m_elapsedNanoseconds.load(std::memory_order_relaxed));
  const std::chrono::system_clock::time_point start{std::chrono::seconds(kStartUnixSeconds)};
  return start + std::chrono::duration_cast<std::chrono::system_clock::duration>(elapsed);
}

SdkClock SimulatedWallClock::Reader() const {
  return [this] { return Now(); };
}

}  // namespace engine
