/*
 * Plays one piece of music through a small state machine. LoadAsync fetches the clip; Play,
 * Resume, Stop and Pause set the state once the clip is there, and before that Play and Resume
 * only note the wish in isPlayOrder. Update, called each frame, then turns the elapsed fade time
 * into a source volume. Both fade directions share fadeDeltaTime, which is set back to zero when a
 * fade begins.
 */
#include "framework/sound/SoundBGM.h"

#include <algorithm>

#include "engine/core/Objects.h"
#include "engine/asset/AssetLoader.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"

namespace Orvane {

SoundBGM::SoundBGM(const std::string& name) : BaseSoundResource(name) {
  engine::SceneObject& object = engine::CreateObject(name);
  soundObj = engine::Ref<engine::SceneObject>(object);
  audioSource = engine::Ref<engine::AudioSource>(object.AddComponent<engine::AudioSource>());
}

void SoundBGM::LoadAsync(const std::string& path) {
  if (isBuild) {
    engine::Log::Info("[SoundBGN] 既にロードされているBGM:{0}", path);
    return;
  }
  engine::Log::Info("[SoundBGM] LoadBGM begin:{0}", path);
  isLoading = true;
  // A weak reference lets the entry be destroyed while the load is running; the callback then does
  // nothing. weak_from_this needs the object to be held by a shared_ptr.
  std::weak_ptr<SoundBGM> self = weak_from_this();
  engine::Runtime::Current().Assets().LoadAsync<engine::AudioClip>(path).OnCompleted(
      [self](const engine::AssetRequest<engine::AudioClip>& handle) {
        if (auto bgm = self.lock()) bgm->OnLoadComplete(handle);
      });
}

void SoundBGM::OnLoadComplete(const engine::AssetRequest<engine::AudioClip>& handle) {
  isLoading = false;
  if (handle.Status() == engine::AssetStatus::Failed) {
    engine::Log::Warning("[SoundBGM] BGMのロードに失敗しました:{0}", musicName);
    return;
  }
  if (audioSource) audioSource->SetClip(handle.Result());
  isBuild = true;
  engine::Log::Info("[SoundBGM] LoadBGM complete:{0}", musicName);
  // A Play or Resume that came before the clip takes effect now, with the fade starting at zero.
  if (isPlayOrder && state != State::Play) {
    fadeDeltaTime = 0.0f;
    state = State::Play;
  }
}

void SoundBGM::Play(float fadeTime) {
  if (state == State::Play) return;
  fadeInTime = fadeTime;
  fadeDeltaTime = 0.0f;
  if (isBuild) {
    state = State::Play;
  } else {
    isPlayOrder = true;
  }
}

void SoundBGM::Resume() {
  if (state == State::Play) return;
  fadeInTime = 0.0f;
  fadeDeltaTime = 0.0f;
  if (isBuild) {
    state = State::Play;
  } else {
    isPlayOrder = true;
  }
}

void SoundBGM::Stop(float _fadeTime) {
  if (state == State::Stop) return;
  fadeOutTime = _fadeTime;
  fadeDeltaTime = 0.0f;
  if (isBuild) {
    state = State::Stop;
  } else {
    isPlayOrder = false;
  }
}

void SoundBGM::Pause() {
  if (isBuild) {
    state = State::Pause;
    if (audioSource) audioSource->Stop();
  } else {
    isPlayOrder = false;
  }
}

void SoundBGM::Delete() {
  if (soundObj) engine::Destroy(*soundObj);
  soundObj.Reset();
  musicName.clear();
  audioSource.Reset();
  state = State::None;
  isBuild = false;
}

void SoundBGM::Update() {
  if (!isBuild) return;
  if (state == State::Play) {
    State_Play();
  } else if (state == State::Stop) {
    state = State_Stop();
  }
}

void SoundBGM::SetSourceVolume(float value) {
  if (audioSource) audioSource->SetVolume(value);
}

float SoundBGM::SourceVolume() const { return audioSource ? audioSource->Volume() : 0.0f; }

SoundBGM::State SoundBGM::State_Play() {
  if (fadeInTime > 0.0f) {
    // The clamp ends the fade at a ratio of exactly 1. With a fade of 2, 0.5 elapsed and volume
    // 0.8, the source gets 0.5 / 2 * 0.8 = 0.2.
    fadeDeltaTime = std::min(fadeDeltaTime + engine::Time::DeltaTime() * engine::Time::TimeScale(), fadeInTime);
    SetSourceVolume(fadeDeltaTime / fadeInTime * volume);
  } else {
    SetSourceVolume(volume);
  }
  // Runs every frame, so a clip that reached its end starts again: music repeats while playing.
  if (audioSource && !audioSource->IsPlaying()) audioSource->Play();
  return State::Play;
}

SoundBGM::State SoundBGM::State_Stop() {
  if (fadeOutTime > 0.0f) {
    // The same figures give (1 - 0.25) * 0.8 = 0.6 here. At the clamp the product is exactly 0,
    // which the test below needs to end the stop.
    fadeDeltaTime = std::min(fadeDeltaTime + engine::Time::DeltaTime() * engine::Time::TimeScale(), fadeOutTime);
    SetSourceVolume((1.0f - fadeDeltaTime / fadeOutTime) * volume);
  } else {
    SetSourceVolume(0.0f);
  }
  // A missing source reads as 0, so the stop ends in that case too.
  if (SourceVolume() <= 0.0f) {
    if (audioSource) audioSource->Stop();
    return State::None;
  }
  return State::Stop;
}

}  // namespace Orvane
