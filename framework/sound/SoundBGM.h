#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/asset/AssetRequest.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "framework/sound/BaseSoundResource.h"

namespace Orvane {

// One piece of background music on its own audio source, with fade-in and fade-out driven by the
// sound manager every frame.
class SoundBGM : public BaseSoundResource, public std::enable_shared_from_this<SoundBGM> {
 public:
  enum class State : std::int32_t { None = 0, Play = 1, Pause = 2, Stop = 3 };

  // Creates the BGM's scene object (named `name`) with a new audio source.
  explicit SoundBGM(const std::string& name);

  bool IsStateNone() const { return state == State::None; }
  bool IsStatePlay() const { return state == State::Play; }
  bool IsStatePause() const { return state == State::Pause; }
  bool IsStateStop() const { return state == State::Stop; }
  engine::SceneObject* SoundObj() const { return soundObj.Get(); }
  float Volume() const { return volume; }
  engine::AudioSource* Source() const { return audioSource.Get(); }

  // Called by the manager once per frame; nothing until the clip has loaded.
  void Update();
  void LoadAsync(const std::string& path);
  void Play(float fadeTime);
  void Pause();
  void Stop(float _fadeTime);
  // Destroys the scene object and empties the entry; the name can then be loaded anew.
  void Delete();
  void SetVolume(float vol) { volume = vol; }

  // Used by the manager's resume.
  void Resume();

 private:
  void OnLoadComplete(const engine::AssetRequest<engine::AudioClip>& handle);
  State State_Play();
  State State_Stop();
  void SetSourceVolume(float value);
  float SourceVolume() const;

  engine::Ref<engine::SceneObject> soundObj;
  engine::Ref<engine::AudioSource> audioSource;
  State state = State::None;
  float fadeInTime = 0.0f;
  float fadeOutTime = 0.0f;
  float fadeDeltaTime = 0.0f;
  float volume = 1.0f;
  bool isPlayOrder = false;
};

}  // namespace Orvane
