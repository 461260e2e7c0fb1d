/*
 * Maps a component's play, pause and volume calls onto voices of the current AudioDevice. The main
 * clip has a single voice, while each one-shot has an entry with its own volume scale and pause
 * flag. A voice is only an id and the device knows whether its sound still lives, so the queries
 * ask the device and combine its answer with the pause flags. Entries of ended one-shots linger
 * until Pause or PlayOneShot prunes them or Stop clears the list.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

float Clamp01(float value) {
  if (!(value > 0.0f)) return 0.0f;  // NaN too
  return std::min(value, 1.0f);
}

// The device sounds go to; said once per process when there is none, since every sound would.
AudioDevice* Device() {
  static bool s_warned = false;
  AudioDevice* device = AudioDevice::Current();
  if (!device && !s_warned) {
    s_warned = true;
    Log::Warning("[Audio] no audio device is open; sounds are not played");
  }
  return device;
}

}  // namespace

AudioSource::~AudioSource() {
  // A source destroyed without its disable hook (never enabled) may still hold voices.
  if (AudioDevice* device = AudioDevice::Current()) {
    // Serials are unique in the process, so a voice started on an earlier device is stale here and
    // stops nothing.
    device->Stop(m_voice);
    for (const OneShot& shot : m_oneShots) device->Stop(shot.voice);
  }
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
  // Setting the same clip again must not interrupt it while it plays.
  if (clip == m_clip) return;
  if (AudioDevice* device = AudioDevice::Current()) device->Stop(m_voice);
  m_voice = {};
  m_voicePaused = false;
  m_clip = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
  m_volume = Clamp01(volume);
  AudioDevice* device = AudioDevice::Current();
  if (!device) return;
  device->SetVolume(m_voice, m_volume);
  // The scale is stored apart from the volume so that the product can be redone: a one-shot scaled
  // by 0.5 plays at 0.4 under volume 0.8, and at 0.25 once the volume drops to 0.5.
  for (const OneShot& shot : m_oneShots) device->SetVolume(shot.voice, m_volume * shot.volumeScale);
}

bool AudioSource::CanPlay(const char* what) const {
  if (IsActiveAndEnabled()) return true;
  Log::Warning("[Audio] {0} refused on \"{1}\": the audio source is disabled or its object inactive", what,
               IsLive() ? Owner().Path() : std::string("(destroyed)"));
  return false;
}

void AudioSource::Play() {
  if (!CanPlay("Play")) return;
  AudioDevice* device = Device();
  if (!device) return;
  // Stopped before the new start, so the old sound's channel is free again even when all the
  // others are busy.
  device->Stop(m_voice);
  m_voicePaused = false;
  m_voice = m_clip ? device->Play(m_clip, m_volume, m_loop) : VoiceId{};
}

void AudioSource::Stop() {
  if (AudioDevice* device = AudioDevice::Current()) {
    device->Stop(m_voice);
    for (const OneShot& shot : m_oneShots) device->Stop(shot.voice);
  }
  // Reset even without a device, so no old voice or pause flag survives into the next Play.
  m_voice = {};
  m_voicePaused = false;
  m_oneShots.clear();
}

void AudioSource::Pause() {
  AudioDevice* device = AudioDevice::Current();
  if (!device) return;
  // Pruned first, so that the loop below flags only one-shots that can still be resumed.
  DropEndedOneShots();
  if (device->IsActive(m_voice)) {
    device->Pause(m_voice);
    m_voicePaused = true;
  }
  for (OneShot& shot : m_oneShots) {
    device->Pause(shot.voice);
    shot.paused = true;
  }
}

void AudioSource::UnPause() {
  AudioDevice* device = AudioDevice::Current();
  if (!device) return;
  // No activity check is needed, because the device ignores stale and invalid voices.
  device->Resume(m_voice);
  m_voicePaused = false;
  for (OneShot& shot : m_oneShots) {
    device->Resume(shot.voice);
    shot.paused = false;
  }
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
  if (!clip) {
    Log::Warning("[Audio] PlayOneShot on \"{0}\" was given no clip", IsLive() ? Owner().Path() : std::string());
    return;
  }
  if (!CanPlay("PlayOneShot")) return;
  AudioDevice* device = Device();
  if (!device) return;
  DropEndedOneShots();
  // A scale above 1 is kept as given: 3 at volume 0.2 plays at 0.6, while at volume 0.5 the
  // product 1.5 is capped to 1.
  const float scale = volumeScale > 0.0f ? volumeScale : 0.0f;  // NaN too; the device caps the product at 1
  const VoiceId voice = device->Play(std::move(clip), m_volume * scale, false);
  // When every channel is busy the voice is invalid, and storing it would only add a dead entry.
  if (voice.IsValid()) m_oneShots.push_back(OneShot{voice, scale, false});
}

bool AudioSource::IsClipPlaying() const {
  const AudioDevice* device = AudioDevice::Current();
  return device && !m_voicePaused && device->IsActive(m_voice);
}

bool AudioSource::IsPlaying() const {
  if (IsClipPlaying()) return true;
  const AudioDevice* device = AudioDevice::Current();
  if (!device) return false;
  return std::any_of(m_oneShots.begin(), m_oneShots.end(),
                     [device](const OneShot& shot) { return !shot.paused && device->IsActive(shot.voice); });
}

bool AudioSource::IsPaused() const {
  const AudioDevice* device = AudioDevice::Current();
  if (!device) return false;
  if (m_voicePaused && device->IsActive(m_voice)) return true;
  return std::any_of(m_oneShots.begin(), m_oneShots.end(),
                     [device](const OneShot& shot) { return shot.paused && device->IsActive(shot.voice); });
}

int AudioSource::ActiveOneShotCount() const {
  const AudioDevice* device = AudioDevice::Current();
  if (!device) return 0;
  return static_cast<int>(std::count_if(m_oneShots.begin(), m_oneShots.end(),
                                        [device](const OneShot& shot) { return device->IsActive(shot.voice); }));
}

// Stop also forgets the voices, so enabling the component again does not bring its sounds back.
void AudioSource::OnDisable() { Stop(); }

void AudioSource::DropEndedOneShots() {
  const AudioDevice* device = AudioDevice::Current();
  // Without a device no sound can be alive, so every entry goes.
  std::erase_if(m_oneShots, [device](const OneShot& shot) { return !device || !device->IsActive(shot.voice); });
}

}  // namespace engine
