#pragma once

#include <cstdint>
#include <string>

#include "framework/core/SingletonBehaviour.h"

namespace engine {
template <class T>
class ComponentType;
}

// The game's tunable settings, set in the resident scene's data and read through static
// properties of the instance placed there.
class SerializeGameDef : public Orvane::SingletonBehaviour<SerializeGameDef> {
 public:
  static std::int32_t TargetFrameRate() { return Instance()->_TargetFrameRate; }
  static const std::string& FirstSceneName() { return Instance()->_FirstSceneName; }
  static float ScreenFadeTime() { return Instance()->_ScreenFadeTime; }
  static float DefaultBgmVolume() { return Instance()->_DefaultBgmVolume; }
  static float DefaultSeVolume() { return Instance()->_DefaultSeVolume; }
  static std::int32_t PrivacyPolicyVersion() { return Instance()->_PrivacyPolicyVersion; }
  static float LeftSlideLimit() { return Instance()->_LeftSlideLimit; }
  static float RightSlideLimit() { return Instance()->_RightSlideLimit; }

  // Scene-data fields (names as in the scene files).
  static void Describe(engine::ComponentType<SerializeGameDef>& type);

 private:
  std::int32_t _TargetFrameRate = 60;
  std::string _FirstSceneName = "MainGame";
  float _ScreenFadeTime = 0.3f;
  float _DefaultBgmVolume = 0.6f;
  float _DefaultSeVolume = 0.8f;
  std::int32_t _PrivacyPolicyVersion = 1;
  float _LeftSlideLimit = -3.5f;
  float _RightSlideLimit = 3.5f;

 public:
  // Test and tool access to the fields without scene data.
  struct Values {
    std::int32_t targetFrameRate = 60;
    std::string firstSceneName = "MainGame";
    float screenFadeTime = 0.3f;
    float defaultBgmVolume = 0.6f;
    float defaultSeVolume = 0.8f;
    std::int32_t privacyPolicyVersion = 1;
    float leftSlideLimit = -3.5f;
    float rightSlideLimit = 3.5f;
  };
  void SetValues(const Values& values);
};
