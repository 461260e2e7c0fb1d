#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip;
class Runtime;

// One sound started on a device. It goes stale when the sound ends: serials are never reused
// in a process, so a stale voice never answers for a later sound on the same channel.
struct VoiceId {
  int channel = -1;
  std::uint64_t serial = 0;

  bool IsValid() const { return channel >= 0; }
  bool operator==(const VoiceId&) const = default;
};

// What one busy channel is doing; for tests, debugging and run reports.
struct VoiceState {
  VoiceId voice;
  std::string clipKey;
  float volume = 1.0f;
  bool loop = false;
  bool paused = false;
  double position = -1.0;  // seconds into the clip, -1 when the device cannot tell
};

// Turns a sound file's bytes into a clip for one kind of device; see RegisterAudioClipType.
using AudioClipDecoder =
    std::function<std::shared_ptr<const AudioClip>(const std::string& bytes, const std::string& key, std::string& error)>;

// Where sounds play: the sound card through SDL_mixer (MixerAudioDevice) or nowhere, with a
// virtual clock so that sounds still take their time (SilentAudioDevice, headless runs and
// tests). A device has kChannelCount channels; each sound takes one until it ends. AudioSource
// reaches the device through Current(). Main thread only.
class AudioDevice {
 public:
  // Enough for a music piece or two and a burst of overlapping one-shots.
  static constexpr int kChannelCount = 32;

  virtual ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // The device that lives now (the latest made, devices nest), or null.
  static AudioDevice* Current();

  // Whether sounds only pass time here instead of reaching a sound card.
  virtual bool IsSilent() const = 0;
  // The decoder that makes clips this device can play; it holds no reference to the device.
  virtual AudioClipDecoder ClipDecoder() const = 0;

  // Starts clip on a free channel at volume (clamped to 0..1), once or looping. Returns an
  // invalid voice when nothing plays: no clip, an empty clip, or (with a warning) every channel
  // busy or a clip that cannot play on this device.
  virtual VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) = 0;
  // Ends a sound now. Ignores stale and invalid voices, as do the calls below.
  virtual void Stop(VoiceId voice) = 0;
  // Changes a sound's volume (clamped to 0..1) while it plays.
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  // Holds a sound where it is; it keeps its channel.
  virtual void Pause(VoiceId voice) = 0;
  // Lets a held sound go on.
  virtual void Resume(VoiceId voice) = 0;
  // True from Play until the sound ends or is stopped (a held sound counts).
  virtual bool IsActive(VoiceId voice) const = 0;
  // Ends every sound.
  virtual void StopAll() = 0;
  // The sounds that have not ended, by channel.
  virtual std::vector<VoiceState> Voices() const = 0;
  // Advances by real (unscaled) seconds: the silent device's clock runs sounds to their end;
  // the mixer device lets go of the clips of ended sounds. Called once per frame.
  virtual void Update(double unscaledDelta) = 0;

  // Makes runtime call Update at every frame start with the frame's unscaled time, so no runner
  // has to remember to. Safe if this device dies first. Attach to one runtime only.
  void AttachTo(Runtime& runtime);

 protected:
  // Becomes Current().
  AudioDevice();
  // A serial no other sound of this process had.
  static std::uint64_t NextSerial();
  // volume clamped to 0..1, NaN to 0.
  static float ClampVolume(float volume);

 private:
  AudioDevice* m_previous;
  std::shared_ptr<AudioDevice*> m_self;  // held weakly by the frame-start pump
};

}  // namespace engine
