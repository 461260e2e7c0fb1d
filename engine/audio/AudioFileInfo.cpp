#include "engine/audio/AudioFileInfo.h"

namespace engine {

std::optional<AudioFileInfo> ReadAudioFileInfo(std::string_view bytes, std::string& error) {
  if (bytes.substr(0, 4) == "RIFF") return ReadWavInfo(bytes, error);
  // An MP3 starts with its ID3 tag or straight with a frame's sync bits.
  const bool startsWithFrame = bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
                               (static_cast<unsigned char>(bytes[1]) & 0xE0) == 0xE0;
  if (bytes.substr(0, 3) == "ID3" || startsWithFrame) return ReadMp3Info(bytes, error);
  error = bytes.empty() ? "is empty" : "is not a WAV or MP3 file";
  return std::nullopt;
}

}  // namespace engine
