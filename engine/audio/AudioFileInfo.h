#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The container an audio file was recognised as.
enum class AudioFileFormat { Wav, Mp3 };

// What the headers of an audio file say, without decoding any sample.
struct AudioFileInfo {
  AudioFileFormat format = AudioFileFormat::Wav;
  int sampleRate = 0;       // frames per second
  int channels = 0;
  int bitsPerSample = 0;    // 0 for MP3
  double durationSeconds = 0.0;
  bool durationIsEstimate = false;  // MP3 without a frame count: guessed from the first frame's bitrate
};

// Reads a WAV file's RIFF, fmt and data chunks. Accepts PCM and float data of any rate, channel
// count and depth; the duration is the whole frames in the data chunk. Returns nullopt with the
// reason in error for a file that is not WAV, is cut short or has inconsistent headers.
std::optional<AudioFileInfo> ReadWavInfo(std::string_view bytes, std::string& error);

// Finds the first MPEG audio frame (after an ID3v2 tag, if any) and takes the duration from its
// Xing, Info or VBRI header when present, else estimates it from the first frame's bitrate and
// the size of the audio data. Returns nullopt with the reason in error when no frame is found.
std::optional<AudioFileInfo> ReadMp3Info(std::string_view bytes, std::string& error);

// Tells WAV from MP3 by the first bytes and reads the matching headers.
std::optional<AudioFileInfo> ReadAudioFileInfo(std::string_view bytes, std::string& error);

}  // namespace engine
