#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

// A device with no sound card and no SDL: each sound holds a channel for its clip's duration on
// a virtual clock that only Update moves, so headless runs and tests see sounds start, run and
// end exactly as the frames say. Clips need only their length (DecodeSilentAudioClip), though
// clips with samples play here too.
class SilentAudioDevice final : public AudioDevice {
 public:
  SilentAudioDevice() = default;
  ~SilentAudioDevice() override;

  bool IsSilent() const override { return true; }
  AudioClipDecoder ClipDecoder() const override;

  VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) override;
  void Stop(VoiceId voice) override;
  void SetVolume(VoiceId voice, float volume) override;
  void Pause(VoiceId voice) override;
  void Resume(VoiceId voice) override;
  bool IsActive(VoiceId voice) const override;
  void StopAll() override;
  std::vector<VoiceState> Voices() const override;
  // Moves every sound that is not held forward; one that reaches its clip's end stops, a
  // looping one wraps around.
  void Update(double unscaledDelta) override;

  // Seconds the virtual clock has run.
  double Clock() const { return m_clock; }

 private:
  struct Channel {
    std::shared_ptr<const AudioClip> clip;  // null while the channel is free
    std::uint64_t serial = 0;
    float volume = 1.0f;
    bool loop = false;
    bool paused = false;
    double position = 0.0;
  };

  Channel* Find(VoiceId voice);
  const Channel* Find(VoiceId voice) const;

  std::array<Channel, kChannelCount> m_channels;
  double m_clock = 0.0;
};

}  // namespace engine
