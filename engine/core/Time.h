#pragma once

#include <cstdint>

namespace engine {

// The current runtime's clocks, as game code reads them. Inside a physics step DeltaTime() is
// the fixed step, as per-step motion expects.
class Time {
 public:
  // Scaled seconds of this frame (the fixed step during a physics step).
  static float DeltaTime();
  static float UnscaledDeltaTime();
  static float FixedDeltaTime();
  // Scaled seconds since the runtime started.
  static double TimeSinceStart();
  static double UnscaledTimeSinceStart();
  static std::uint64_t FrameCount();
  static float TimeScale();
  static void SetTimeScale(float scale);
  static int TargetFrameRate();
  static void SetTargetFrameRate(int framesPerSecond);
};

}  // namespace engine
