/*
 * Loads one clip in the background and plays it on a source handed in at construction. Play works
 * at any time: before the clip is ready it only sets isPlayOrder, and OnLoadComplete then starts
 * the sound.
 */
#include "framework/sound/SoundSE.h"

#include "engine/asset/AssetLoader.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Log.h"

namespace Orvane {

SoundSE::SoundSE(std::string name, engine::AudioSource* source)
    : BaseSoundResource(std::move(name)), audioSource(source) {}

void SoundSE::LoadAsync(const std::string& path) {
  if (isBuild) {
    engine::Log::Info("[SoundSE] 既にロードされているSE:{0}", path);
    return;
  }
  engine::Log::Info("[SoundSE] LoadSE begin:{0}", path);
  isLoading = true;
  // The callback holds a weak pointer, so a pending load does not keep the effect alive.
  // weak_from_this is empty unless a shared_ptr owns the object, and the completion would then be
  // ignored.
  std::weak_ptr<SoundSE> self = weak_from_this();
  engine::Runtime::Current().Assets().LoadAsync<engine::AudioClip>(path).OnCompleted(
      [self](const engine::AssetRequest<engine::AudioClip>& handle) {
        if (auto se = self.lock()) se->OnLoadComplete(handle);
      });
}

void SoundSE::OnLoadComplete(const engine::AssetRequest<engine::AudioClip>& handle) {
  isLoading = false;
  if (handle.Status() == engine::AssetStatus::Failed) {
    engine::Log::Warning("[SoundSE] SEのロードに失敗しました:{0}", musicName);
    return;
  }
  audioClip = handle.Result();
  isBuild = true;
  engine::Log::Info("[SoundSE] LoadSE complete:{0}", musicName);
  // isBuild must be true by now, or Play would just record the order again.
  if (isPlayOrder) Play();
}

void SoundSE::Play() {
  if (!isBuild) {
    isPlayOrder = true;
    return;
  }
  if (audioSource && audioClip) audioSource->PlayOneShot(audioClip);
}

void SoundSE::Delete() {
  musicName.clear();
  audioClip.reset();
  isBuild = false;
}

}  // namespace Orvane
