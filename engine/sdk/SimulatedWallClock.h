#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

#include "engine/sdk/SdkFiles.h"

namespace engine {

// The wall clock of a reproducible run: a fixed instant moved on by the frames' simulated time, so
// that the times the stand-ins report (fetch times in the log, event stamps) are the same in every
// run with the same options.
class SimulatedWallClock {
 public:
  // 2024-01-01T00:00:00Z. Any fixed instant would do; a round one is easy to recognise in stores.
  static constexpr std::int64_t kStartUnixSeconds = 1704067200;

  // Moves the clock on by `seconds` (0 for negative or NaN). Any thread.
  void Advance(double seconds);
  // The current simulated time. Any thread.
  std::chrono::system_clock::time_point Now() const;
  // A clock for a client's options that reads this one; valid while this object lives.
  SdkClock Reader() const;

 private:
  std::atomic<std::int64_t> m_elapsedNanoseconds{0};
};

}  // namespace engine
