#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
template <class T>
class ComponentType;
}

// Starts the main game's music loop through the sound manager when the scene starts. The tune
// keeps playing across reloads of the scene (a playing tune is left alone), and the sound switch
// silences it through the music volume.
class MainGameMusic : public engine::Component {
 public:
  // The tune's file name under the sound manager's music folder, without extension.
  std::string _MusicName = "bgm_main";
  // The extension of the shipped file: the music is loaded by it before it is played.
  std::string _FileExtension = "wav";
  float _FadeInTime = 1.0f;

  static void Describe(engine::ComponentType<MainGameMusic>& type);

  void Start() override;
};
