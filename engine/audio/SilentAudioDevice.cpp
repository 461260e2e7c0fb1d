/*
 * Tracks playing sounds in a fixed array of channels and produces no audio. Play claims the first
 * channel without a clip, Update advances positions and frees channels whose sound has ended, and
 * calls that take a voice reach their channel through Find. Resetting a channel to Channel{} is
 * how a sound ends here, since a null clip marks the channel free.
 */
#include "engine/audio/SilentAudioDevice.h"

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {
// Frame times summed in floating point land a hair short of a clip's length; a sound this close
// to its end has ended, so 50 frames of 0.02 s play a 1-second clip exactly.
constexpr double kEndTolerance = 1e-9;
}  // namespace

SilentAudioDevice::~SilentAudioDevice() = default;

AudioClipDecoder SilentAudioDevice::ClipDecoder() const { return DecodeSilentAudioClip; }

VoiceId SilentAudioDevice::Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) {
  // The negated test also turns away a NaN duration. Update relies on a positive length, because
  // fmod by zero would make a looping position NaN.
  if (!clip || !(clip->Duration() > 0.0)) return {};
  for (int index = 0; index < kChannelCount; ++index) {
    Channel& channel = m_channels[index];
    if (channel.clip) continue;
    // Moving the clip out is fine inside the loop because this path returns; the warning below
    // still needs the clip for its key.
    channel = Channel{std::move(clip), NextSerial(), ClampVolume(volume), loop, false, 0.0};
    return VoiceId{index, channel.serial};
  }
  Log::Warning("[Audio] all {0} channels are busy: '{1}' is not played", kChannelCount, clip->Key());
  return {};
}

SilentAudioDevice::Channel* SilentAudioDevice::Find(VoiceId voice) {
  return const_cast<Channel*>(static_cast<const SilentAudioDevice*>(this)->Find(voice));
}

const SilentAudioDevice::Channel* SilentAudioDevice::Find(VoiceId voice) const {
  if (voice.channel < 0 || voice.channel >= kChannelCount) return nullptr;
  const Channel& channel = m_channels[voice.channel];
  // The serial tells apart sounds that used the same channel in turn, so an old voice does not act
  // on a newer sound.
  return (channel.clip && channel.serial == voice.serial) ? &channel : nullptr;
}

void SilentAudioDevice::Stop(VoiceId voice) {
  if (Channel* channel = Find(voice)) *channel = Channel{};
}

void SilentAudioDevice::SetVolume(VoiceId voice, float volume) {
  if (Channel* channel = Find(voice)) channel->volume = ClampVolume(volume);
}

void SilentAudioDevice::Pause(VoiceId voice) {
  if (Channel* channel = Find(voice)) channel->paused = true;
}

void SilentAudioDevice::Resume(VoiceId voice) {
  if (Channel* channel = Find(voice)) channel->paused = false;
}

bool SilentAudioDevice::IsActive(VoiceId voice) const { return Find(voice) != nullptr; }

void SilentAudioDevice::StopAll() {
  for (Channel& channel : m_channels) channel = Channel{};
}

std::vector<VoiceState> SilentAudioDevice::Voices() const {
  std::vector<VoiceState> voices;
  for (int index = 0; index < kChannelCount; ++index) {
    const Channel& channel = m_channels[index];
    if (!channel.clip) continue;
    voices.push_back(VoiceState{VoiceId{index, channel.serial}, channel.clip->Key(), channel.volume, channel.loop,
                                channel.paused, channel.position});
  }
  return voices;
}

void SilentAudioDevice::Update(double unscaledDelta) {
  if (!(unscaledDelta > 0.0)) return;  // NaN too
  m_clock += unscaledDelta;
  for (Channel& channel : m_channels) {
    if (!channel.clip || channel.paused) continue;
    const double duration = channel.clip->Duration();
    channel.position += unscaledDelta;
    if (channel.position + kEndTolerance < duration) continue;
    if (channel.loop) {
      // Keeps the overshoot: a 1-second loop at 0.9 moved by 2.3 reaches 3.2 and continues from
      // 0.2.
      channel.position = std::fmod(channel.position, duration);
      // A position within the tolerance below the end is left unchanged by fmod, so it is set to
      // the start here.
      if (channel.position + kEndTolerance >= duration) channel.position = 0.0;
    } else {
      channel = Channel{};
    }
  }
}

}  // namespace engine
