/*
 * Binds a sound's key and length to the mixer samples it may own, and supplies the decoder that
 * needs only a file's headers.
 */
#include "engine/audio/AudioClip.h"

#include <SDL2/SDL_mixer.h>

#include <filesystem>
#include <optional>

#include "engine/asset/AssetLoader.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioFileInfo.h"

namespace engine {

// m_name is built from m_key, so m_key must stay declared first: by then the key parameter has
// been moved from. A negative or NaN duration becomes 0.
AudioClip::AudioClip(std::string key, double durationSeconds, Mix_Chunk* chunk)
    : m_key(std::move(key)),
      m_name(std::filesystem::path(m_key).stem().string()),
      m_duration(durationSeconds > 0.0 ? durationSeconds : 0.0),
      m_chunk(chunk) {}

AudioClip::~AudioClip() {
  // Safe after the mixer has closed: SDL_mixer then only frees the buffer.
  if (m_chunk) Mix_FreeChunk(m_chunk);
}

void RegisterAudioClipType(AssetLoader& loader, const AudioDevice& device) {
  loader.RegisterType<AudioClip>(device.ClipDecoder());
}

std::shared_ptr<const AudioClip> DecodeSilentAudioClip(const std::string& bytes, const std::string& key,
                                                       std::string& error) {
  std::string reason;
  const std::optional<AudioFileInfo> info = ReadAudioFileInfo(bytes, reason);
  if (!info) {
    error = "audio clip '" + key + "' " + reason;
    return nullptr;
  }
  // No chunk is passed, so MixerAudioDevice::Play refuses such a clip with a warning.
  return std::make_shared<const AudioClip>(key, info->durationSeconds);
}

}  // namespace engine
