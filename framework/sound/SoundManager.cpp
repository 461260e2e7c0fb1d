/*
 * Keeps music and effects by name and routes the static calls to the one instance. Music entries
 * each have their own source under a common root object, while the effects are handed a single
 * shared one. currentBgm is the entry that play, pause, resume and volume calls act on, and
 * fadeoutBgm the one last stopped; Update advances both, which is what moves their fades. Awake
 * has to run first, as it creates the root object and the shared source that the loads use.
 */
#include "framework/sound/SoundManager.h"

#include <fmt/format.h>

#include "engine/core/Objects.h"
#include "engine/platform/Log.h"

namespace Orvane {
namespace {
// For example, folder "Sound", name "theme" and extension "ogg" give "Sound/theme.ogg".
std::string AssetKey(const std::string& folder, const std::string& name, const std::string& extension) {
  return fmt::format("{0}/{1}.{2}", folder, name, extension);
}
}  // namespace

void SoundManager::LoadBGM(const std::string& fileName, const std::string& fileExtension) {
  Instance()->_LoadBGM(fileName, fileExtension);
}
void SoundManager::PlayBGM(const std::string& fileName, float fadeInTime, float fadeOutTime) {
  Instance()->_PlayBGM(fileName, fadeInTime, fadeOutTime);
}
void SoundManager::PauseBGM() { Instance()->_PauseBGM(); }
void SoundManager::ResumeBGM() { Instance()->_ResumeBGM(); }
void SoundManager::StopBGM(float fadeOutTime) { Instance()->_StopBGM(fadeOutTime); }
void SoundManager::SetVolumeBGM(float vol) { Instance()->_SetVolumeBGM(vol); }
bool SoundManager::IsPlayBGM(const std::string& fileName) { return Instance()->_IsPlayBGM(fileName); }
std::shared_ptr<SoundSE> SoundManager::LoadSE(const std::string& fileName, const std::string& fileExtension) {
  return Instance()->_LoadSE(fileName, fileExtension);
}
void SoundManager::PlaySE(const std::string& fileName) { Instance()->_PlaySE(fileName); }
void SoundManager::SetVolumeSE(float vol) { Instance()->_SetVolumeSE(vol); }

void SoundManager::Awake() {
  SingletonBehaviour::Awake();
  soundBgmList.clear();
  soundSeList.clear();
  rootSoundObj = engine::Ref<engine::SceneObject>(engine::CreateObject(RootSoundObjName, &Owner()));
  volumeSe = 1.0f;
  volumeBgm = 1.0f;
  seAudioSource = engine::Ref<engine::AudioSource>(Owner().AddComponent<engine::AudioSource>());
}

void SoundManager::Update() {
  if (currentBgm) currentBgm->Update();
  // After a stop the same BGM is both current and fading out; advancing it twice would halve
  // the fade, so it is advanced once.
  if (fadeoutBgm && fadeoutBgm != currentBgm) fadeoutBgm->Update();
}

bool SoundManager::IsLoading() const {
  for (const auto& bgm : soundBgmList) {
    if (bgm->IsLoading()) return true;
  }
  for (const auto& se : soundSeList) {
    if (se->IsLoading()) return true;
  }
  return false;
}

// A deleted entry stays in the list, but Delete has cleared its name, so the old name is no longer
// found and can be loaded again.
std::shared_ptr<SoundBGM> SoundManager::FindBGM(const std::string& fileName) const {
  for (const auto& bgm : soundBgmList) {
    if (bgm->MusicName() == fileName) return bgm;
  }
  return nullptr;
}

std::shared_ptr<SoundSE> SoundManager::FindSE(const std::string& fileName) const {
  for (const auto& se : soundSeList) {
    if (se->MusicName() == fileName) return se;
  }
  return nullptr;
}

bool SoundManager::IsExistBGM(const std::string& fileName) const { return FindBGM(fileName) != nullptr; }
bool SoundManager::IsExistSE(const std::string& fileName) const { return FindSE(fileName) != nullptr; }

// Asking twice for a name gives back the first entry, whatever the extension, so one name can
// stand for one file only.
std::shared_ptr<SoundBGM> SoundManager::_LoadBGM(const std::string& fileName, const std::string& fileExtension) {
  if (auto existing = FindBGM(fileName)) {
    engine::Log::Warning("[SoundManager] 既にロードされているBGMです:{0}", fileName);
    return existing;
  }
  // LoadAsync uses weak_from_this, so the entry must be owned by a shared_ptr before that call.
  auto bgm = std::make_shared<SoundBGM>(fileName);
  if (bgm->SoundObj() && rootSoundObj) bgm->SoundObj()->SetParent(rootSoundObj.Get());
  soundBgmList.push_back(bgm);
  bgm->LoadAsync(AssetKey(_BgmResourcePath, fileName, fileExtension));
  return bgm;
}

void SoundManager::_PlayBGM(const std::string& fileName, float fadeInTime, float /*fadeOutTime*/) {
  std::shared_ptr<SoundBGM> bgm = FindBGM(fileName);
  if (!bgm) bgm = _LoadBGM(fileName, "mp3");
  currentBgm = bgm;
  // Volume changes reach only the current entry, so one that becomes current is given the stored
  // value first.
  currentBgm->SetVolume(volumeBgm);
  // An entry still loading takes this as an order and starts when its clip arrives.
  currentBgm->Play(fadeInTime);
}

void SoundManager::_PauseBGM() {
  if (currentBgm) currentBgm->Pause();
}

void SoundManager::_ResumeBGM() {
  if (currentBgm) currentBgm->Resume();
}

void SoundManager::_StopBGM(float fadeOutTime) {
  // The entry of the previous stop is destroyed here, whether or not its fade had ended.
  if (fadeoutBgm) {
    fadeoutBgm->Delete();
    fadeoutBgm.reset();
  }
  if (!currentBgm) return;
  fadeoutBgm = currentBgm;
  fadeoutBgm->Stop(fadeOutTime);
}

void SoundManager::_SetVolumeBGM(float vol) {
  volumeBgm = vol;
  if (currentBgm) currentBgm->SetVolume(vol);
}

// Compares names only; a paused or stopped entry still counts while it is current.
bool SoundManager::_IsPlayBGM(const std::string& fileName) const {
  return currentBgm && currentBgm->MusicName() == fileName;
}

std::shared_ptr<SoundSE> SoundManager::_LoadSE(const std::string& fileName, const std::string& fileExtension) {
  if (auto existing = FindSE(fileName)) {
    engine::Log::Warning("[SoundManager] 既にロードされているSEです:{0}", fileName);
    return existing;
  }
  auto se = std::make_shared<SoundSE>(fileName, seAudioSource.Get());
  soundSeList.push_back(se);
  se->LoadAsync(AssetKey(_SeResourcePath, fileName, fileExtension));
  return se;
}

void SoundManager::_PlaySE(const std::string& fileName) {
  if (auto existing = FindSE(fileName)) {
    existing->Play();
    return;
  }
  _LoadSE(fileName, "wav")->Play();
}

void SoundManager::_SetVolumeSE(float vol) {
  volumeSe = vol;
  // The effects were handed this same source, so the change needs no pass over soundSeList.
  if (seAudioSource) seAudioSource->SetVolume(vol);
}

}  // namespace Orvane
