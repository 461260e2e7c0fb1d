#pragma once

#include <memory>
#include <string>

struct Mix_Chunk;

namespace engine {

class AssetLoader;
class AudioDevice;

// A sound loaded as an asset ("Sound/SE/click.wav"). On the mixer device it holds the samples,
// converted to the device's format; on the silent device only its length. Immutable, so it may
// be shared by any number of sources and freed on any thread.
class AudioClip {
 public:
  // A clip with samples; takes ownership of chunk (null for a clip known only by its length).
  AudioClip(std::string key, double durationSeconds, Mix_Chunk* chunk = nullptr);
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  // The asset key it was loaded from.
  const std::string& Key() const { return m_key; }
  // The key's file name without its extension ("click" for "Sound/SE/click.wav").
  const std::string& Name() const { return m_name; }
  // Length in seconds.
  double Duration() const { return m_duration; }
  // The mixer's samples, or null on a clip made for the silent device.
  Mix_Chunk* Chunk() const { return m_chunk; }

 private:
  std::string m_key;
  std::string m_name;
  double m_duration;
  Mix_Chunk* m_chunk;
};

// Registers the AudioClip decoder of `device` with loader: WAV or MP3 bytes become samples on the
// mixer device, or a length read from the headers on the silent device. The decoder keeps no
// reference to the device.
void RegisterAudioClipType(AssetLoader& loader, const AudioDevice& device);

// The silent device's decoder: reads the length from WAV or MP3 headers. Fails, naming the key,
// on anything else or on a file cut short. Safe on any thread.
std::shared_ptr<const AudioClip> DecodeSilentAudioClip(const std::string& bytes, const std::string& key,
                                                       std::string& error);

}  // namespace engine
