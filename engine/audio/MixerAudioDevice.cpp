/*
 * Plays clips on the sound card through SDL_mixer, and hands out a silent device when the card
 * cannot be opened. Each channel's life is tracked by two serials: Play writes the started one and
 * the finish callback copies it to the finished one, so a voice is active while it equals the
 * first and not the second. m_clips holds a reference to each playing clip, because the mixer
 * reads the samples in place. Stop, StopAll and the destructor drop these references after
 * halting, and Update drops them after a natural end.
 */
#include "engine/audio/MixerAudioDevice.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <atomic>
#include <climits>
#include <cmath>
#include <mutex>
#include <optional>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFileInfo.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
constexpr int kBufferFrames = 1024;  // about 23 ms: short enough for a gunshot to feel instant

// One mixer device at a time: SDL_mixer and the serial arrays below are shared by the whole
// process.
bool s_open = false;
// A channel is busy while its last started serial has not been reported finished. The main
// thread writes s_started before each sound; SDL_mixer's finish callback (audio thread, or the
// main thread inside a halt) copies it to s_finished.
std::array<std::atomic<std::uint64_t>, AudioDevice::kChannelCount> s_started{};
// With 7 started and 5 finished the channel is busy; once the callback stores 7 here it is free.
// Two zeros mean that nothing has played yet.
std::array<std::atomic<std::uint64_t>, AudioDevice::kChannelCount> s_finished{};
// SDL_mixer starts its decoders lazily and not thread-safely; clips decode one at a time.
std::mutex s_decodeMutex;

// SDL_mixer forbids calling its functions from this callback, so it only touches atomics and
// leaves the clip for the main thread to release.
void SDLCALL OnChannelFinished(int channel) {
  if (channel < 0 || channel >= AudioDevice::kChannelCount) return;
  s_finished[channel].store(s_started[channel].load(std::memory_order_acquire), std::memory_order_release);
}

bool IsBusy(int channel) {
  // The relaxed load suffices for s_started because only the main thread writes it, and the
  // callers here run on that thread.
  return s_finished[channel].load(std::memory_order_acquire) != s_started[channel].load(std::memory_order_relaxed);
}

// Volume 0.5 becomes 64 of 128. Rounding makes the trip lossy: 0.3 becomes 38, which Voices
// reports as about 0.297.
int ToMixerVolume(float volume) { return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)); }

std::unique_ptr<AudioDevice> SilentBecause(std::string_view why) {
  Log::Warning("[Audio] {0}; sound is off (silent audio device)", why);
  return std::make_unique<SilentAudioDevice>();
}

// Seconds of samples in a chunk of the open mixer's format, or nullopt when no mixer is open.
std::optional<double> ChunkSeconds(const Mix_Chunk& chunk) {
  int frequency = 0;
  Uint16 format = 0;
  int channels = 0;
  if (Mix_QuerySpec(&frequency, &format, &channels) == 0 || frequency <= 0 || channels <= 0) return std::nullopt;
  // For 16-bit stereo a frame is 16 / 8 * 2 = 4 bytes, so 176400 bytes are 44100 frames, or one
  // second at 44100 Hz. The integer division below drops a partial last frame.
  const int bytesPerFrame = static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels;
  if (bytesPerFrame <= 0) return std::nullopt;
  return static_cast<double>(chunk.alen / static_cast<Uint32>(bytesPerFrame)) / frequency;
}

struct ChunkDeleter {
  void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
};

}  // namespace

std::unique_ptr<AudioDevice> MixerAudioDevice::Open() {
  if (s_open) return SilentBecause("a sound card device is open already");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    return SilentBecause(fmt::format("SDL audio could not start ({0})", SDL_GetError()));
  }
  if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kOutputChannels, kBufferFrames) != 0) {
    // The message is copied before the subsystem is shut down, which could replace the error text.
    const std::string why = fmt::format("the sound card could not be opened ({0})", Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return SilentBecause(why);
  }
  Mix_AllocateChannels(kChannelCount);
  for (int channel = 0; channel < kChannelCount; ++channel) {
    s_started[channel].store(0);
    s_finished[channel].store(0);
  }
  Mix_ChannelFinished(OnChannelFinished);
  s_open = true;
  const char* driver = SDL_GetCurrentAudioDriver();
  Log::Info("[Audio] sound card open (driver {0}, {1} channels)", driver ? driver : "unknown", kChannelCount);
  return std::unique_ptr<AudioDevice>(new MixerAudioDevice());
}

MixerAudioDevice::~MixerAudioDevice() {
  // Halting comes first, so the mixer no longer reads any samples when the clip references are
  // dropped.
  Mix_HaltChannel(-1);
  for (auto& clip : m_clips) clip.reset();
  Mix_ChannelFinished(nullptr);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  s_open = false;
}

AudioClipDecoder MixerAudioDevice::ClipDecoder() const { return DecodeMixerAudioClip; }

int MixerAudioDevice::FindFreeChannel() const {
  // Both must agree: a sound that just ended may not have reported it yet, and reusing its
  // channel before it has would let the late report end the new sound.
  for (int channel = 0; channel < kChannelCount; ++channel) {
    if (!IsBusy(channel) && !Mix_Playing(channel)) return channel;
  }
  return -1;
}

VoiceId MixerAudioDevice::Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) {
  // An empty clip is skipped without a warning, unlike one whose samples are missing.
  if (!clip || !(clip->Duration() > 0.0)) return {};
  if (!clip->Chunk() || clip->Chunk()->alen == 0) {
    Log::Warning("[Audio] '{0}' has no samples (was it loaded for the silent device?) and is not played", clip->Key());
    return {};
  }
  const int channel = FindFreeChannel();
  if (channel < 0) {
    Log::Warning("[Audio] all {0} channels are busy: '{1}' is not played", kChannelCount, clip->Key());
    return {};
  }
  const std::uint64_t serial = NextSerial();
  // Must come before Mix_PlayChannel: a very short sound can finish on the audio thread before
  // that call returns, and the callback would then copy the previous serial and leave the channel
  // busy for good.
  s_started[channel].store(serial, std::memory_order_release);
  // A channel keeps its last volume, so it is set before the start to keep the new sound from
  // beginning at the old level.
  Mix_Volume(channel, ToMixerVolume(ClampVolume(volume)));
  if (Mix_PlayChannel(channel, clip->Chunk(), loop ? -1 : 0) < 0) {
    // Nothing started, so no callback will come; without this the channel would count as busy
    // forever.
    s_finished[channel].store(serial, std::memory_order_release);
    Log::Warning("[Audio] '{0}' could not be played: {1}", clip->Key(), Mix_GetError());
    return {};
  }
  // Moved only after success, as the warning above still needs the clip's key.
  m_clips[channel] = std::move(clip);
  m_loops[channel] = loop;
  return VoiceId{channel, serial};
}

bool MixerAudioDevice::IsActive(VoiceId voice) const {
  // The range check keeps a default VoiceId, whose channel is -1, from indexing the arrays.
  if (voice.channel < 0 || voice.channel >= kChannelCount || voice.serial == 0) return false;
  return s_started[voice.channel].load(std::memory_order_relaxed) == voice.serial &&
         s_finished[voice.channel].load(std::memory_order_acquire) != voice.serial;
}

void MixerAudioDevice::Stop(VoiceId voice) {
  // Without this check a stale voice would halt the newer sound on its channel.
  if (!IsActive(voice)) return;
  Mix_HaltChannel(voice.channel);  // reports the end through the callback before it returns
  m_clips[voice.channel].reset();
}

void MixerAudioDevice::SetVolume(VoiceId voice, float volume) {
  if (IsActive(voice)) Mix_Volume(voice.channel, ToMixerVolume(ClampVolume(volume)));
}

void MixerAudioDevice::Pause(VoiceId voice) {
  // A paused channel still counts as playing in SDL_mixer and reports no end, so FindFreeChannel
  // passes over it.
  if (IsActive(voice)) Mix_Pause(voice.channel);
}

void MixerAudioDevice::Resume(VoiceId voice) {
  if (IsActive(voice)) Mix_Resume(voice.channel);
}

void MixerAudioDevice::StopAll() {
  Mix_HaltChannel(-1);
  for (auto& clip : m_clips) clip.reset();
}

std::vector<VoiceState> MixerAudioDevice::Voices() const {
  std::vector<VoiceState> voices;
  for (int channel = 0; channel < kChannelCount; ++channel) {
    const VoiceId voice{channel, s_started[channel].load(std::memory_order_relaxed)};
    // The audio thread may end a sound right after this check, but clips are released on the main
    // thread only, so reading the key below stays valid.
    if (!IsActive(voice) || !m_clips[channel]) continue;
    // Passing -1 reads the channel's volume without changing it.
    const float volume = static_cast<float>(Mix_Volume(channel, -1)) / MIX_MAX_VOLUME;
    voices.push_back(VoiceState{voice, m_clips[channel]->Key(), volume, m_loops[channel], Mix_Paused(channel) != 0, -1.0});
  }
  return voices;
}

void MixerAudioDevice::Update(double /*unscaledDelta*/) {
  for (int channel = 0; channel < kChannelCount; ++channel) {
    if (m_clips[channel] && !IsBusy(channel)) m_clips[channel].reset();
  }
}

std::shared_ptr<const AudioClip> DecodeMixerAudioClip(const std::string& bytes, const std::string& key,
                                                      std::string& error) {
  const std::string where = "audio clip '" + key + "' ";
  std::string reason;
  // Read before decoding, both to refuse files that are neither WAV nor MP3 and to have a length
  // to fall back on.
  const std::optional<AudioFileInfo> info = ReadAudioFileInfo(bytes, reason);
  if (!info) {
    error = where + reason;
    return nullptr;
  }
  // SDL takes the size as an int, so a larger value would not survive the cast below.
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    error = where + "is too large for SDL_mixer";
    return nullptr;
  }
  std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk;
  {
    std::lock_guard lock(s_decodeMutex);
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes SDL_mixer close the stream itself, on failure as well.
    if (stream) chunk.reset(Mix_LoadWAV_RW(stream, 1));
    if (!chunk) {
      error = where + "could not be decoded: " + Mix_GetError();
      return nullptr;
    }
  }
  // What the mixer holds is what is heard, resampling included.
  const double duration = ChunkSeconds(*chunk).value_or(info->durationSeconds);
  // The chunk is released only after the clip exists: if make_shared throws, the unique_ptr still
  // frees it.
  auto clip = std::make_shared<const AudioClip>(key, duration, chunk.get());
  (void)chunk.release();  // the clip owns it now
  return clip;
}

}  // namespace engine
