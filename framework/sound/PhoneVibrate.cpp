#include "framework/sound/PhoneVibrate.h"

#include "engine/platform/AndroidBridge.h"
#include "engine/platform/ControllerRumble.h"

namespace Orvane {

void PhoneVibrate::Vibrate(VibrateType type) {
  switch (type) {
    case VibrateType::Short:
      Vibrate(50);
      return;
    case VibrateType::Middle:
      Vibrate(100);
      return;
    case VibrateType::Long:
      Vibrate(300);
      return;
  }
}

void PhoneVibrate::Vibrate(std::int32_t id) {
  // The Java VM is handed over only where there is an Android side to talk to.
  if (engine::AndroidBridge::HasJavaVM() && s_platformVibrator) {
    s_platformVibrator(static_cast<std::int64_t>(id));
    return;
  }
  engine::ControllerRumble::Rumble(id);
}

void PhoneVibrate::SetPlatformVibrator(PlatformVibrator vibrator) { s_platformVibrator = vibrator; }

}  // namespace Orvane
