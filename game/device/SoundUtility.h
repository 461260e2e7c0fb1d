#pragma once

#include "framework/sound/PhoneVibrate.h"

// The game's entry point for haptic pulses (a money pickup, the leader knocked back, a member
// joining), which respects the user's vibration switch.
class SoundUtility {
 public:
  // Vibrates with the type's strength when the user data says vibration is on; otherwise nothing,
  // and nothing either before the user data exists. The switch is read at every call.
  static void PlayVibrate(Orvane::PhoneVibrate::VibrateType type);
};
