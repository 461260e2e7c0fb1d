/*
 * Lets a pulse through only when the user's switch is on, installing the Android vibrator just
 * before it is needed.
 */
#include "game/device/SoundUtility.h"

#include "game/data/GameDataUtility.h"
#include "game/device/AndroidVibrate.h"

void SoundUtility::PlayVibrate(Orvane::PhoneVibrate::VibrateType type) {
  const GDDUserData* userData = GameDataUtility::GetUserData();
  if (userData == nullptr || !userData->IsVibrationEnable()) return;
  AndroidVibrate::InstallAsPhoneVibrator();
  Orvane::PhoneVibrate::Vibrate(type);
}
