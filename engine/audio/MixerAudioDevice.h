#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

// The sound card, through SDL audio and SDL_mixer: 44.1 kHz stereo, kChannelCount mixer
// channels. Only one can be open in a process (SDL_mixer is global). SDL_mixer reports the end
// of a sound on its audio thread; that callback only writes an atomic per channel, which the main
// thread reads, so nothing else is touched off the main thread.
class MixerAudioDevice final : public AudioDevice {
 public:
  // Opens the sound card. When it cannot (no sound card, no audio driver, or a mixer device is
  // open already), logs a warning saying why and returns a SilentAudioDevice instead, so the game
  // runs on without sound.
  static std::unique_ptr<AudioDevice> Open();
  // Ends every sound and closes the mixer and SDL's audio.
  ~MixerAudioDevice() override;

  bool IsSilent() const override { return false; }
  // Decodes WAV or MP3 bytes to samples in the open mixer's format; safe on any thread.
  AudioClipDecoder ClipDecoder() const override;

  VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) override;
  void Stop(VoiceId voice) override;
  void SetVolume(VoiceId voice, float volume) override;
  void Pause(VoiceId voice) override;
  void Resume(VoiceId voice) override;
  bool IsActive(VoiceId voice) const override;
  void StopAll() override;
  std::vector<VoiceState> Voices() const override;
  // Lets go of the clips of sounds that have ended.
  void Update(double unscaledDelta) override;

 private:
  MixerAudioDevice() = default;
  int FindFreeChannel() const;

  // What each channel plays; holding the clip keeps its samples alive while the mixer reads them.
  std::array<std::shared_ptr<const AudioClip>, kChannelCount> m_clips;
  std::array<bool, kChannelCount> m_loops{};
};

// The mixer device's decoder, for loaders set up by hand. Fails, naming the key, on a file
// that is not WAV or MP3, is cut short, or that SDL_mixer cannot decode (or when no mixer is open).
std::shared_ptr<const AudioClip> DecodeMixerAudioClip(const std::string& bytes, const std::string& key,
                                                      std::string& error);

}  // namespace engine
