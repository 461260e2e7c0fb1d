#pragma once

#include <memory>
#include <string>

#include "engine/asset/AssetRequest.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "framework/sound/BaseSoundResource.h"

namespace Orvane {

// One sound effect, played as an overlapping one-shot on the manager's shared source.
class SoundSE : public BaseSoundResource, public std::enable_shared_from_this<SoundSE> {
 public:
  SoundSE(std::string name, engine::AudioSource* audioSource);

  void LoadAsync(const std::string& path);
  // Plays once when loaded; otherwise remembers to play when the load completes.
  void Play();
  void Delete();

 private:
  void OnLoadComplete(const engine::AssetRequest<engine::AudioClip>& handle);

  engine::Ref<engine::AudioSource> audioSource;
  std::shared_ptr<const engine::AudioClip> audioClip;
  bool isPlayOrder = false;
};

}  // namespace Orvane
