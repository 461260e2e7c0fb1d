#pragma once

#include <cstdint>

namespace Orvane {

// Short haptic pulses by named strength. On a device the pulse goes to the Android vibrator;
// a desktop build without a Java VM rumbles an attached game controller instead.
class PhoneVibrate {
 public:
  // Strength of a pulse; each has a fixed duration (50, 100 and 300 ms).
  enum class VibrateType : std::int32_t { Short = 0, Middle = 1, Long = 2 };

  // Vibrates for the type's duration; a value outside Short..Long does nothing.
  static void Vibrate(VibrateType type);
  // Vibrates once for `id` milliseconds.
  static void Vibrate(std::int32_t id);

  // Where pulses go when the process has a Java VM (the Android vibrator). The game installs its
  // own at start-up; the framework does not depend on it.
  using PlatformVibrator = void (*)(std::int64_t milliseconds);
  static void SetPlatformVibrator(PlatformVibrator vibrator);

 private:
  static inline PlatformVibrator s_platformVibrator = nullptr;
};

}  // namespace Orvane
