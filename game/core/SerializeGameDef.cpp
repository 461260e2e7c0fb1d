/*
 * Overwrites every setting at once, so a member the caller leaves untouched in Values puts that
 * setting back to its default.
 */
#include "game/core/SerializeGameDef.h"

void SerializeGameDef::SetValues(const Values& values) {
  _TargetFrameRate = values.targetFrameRate;
  _FirstSceneName = values.firstSceneName;
  _ScreenFadeTime = values.screenFadeTime;
  _DefaultBgmVolume = values.defaultBgmVolume;
  _DefaultSeVolume = values.defaultSeVolume;
  _PrivacyPolicyVersion = values.privacyPolicyVersion;
  _LeftSlideLimit = values.leftSlideLimit;
  _RightSlideLimit = values.rightSlideLimit;
}
