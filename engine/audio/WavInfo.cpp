// WAV headers: a RIFF file of chunks (id, little-endian size, body padded to an even length).
// Only "fmt ", "data" and "fact" matter here; every other chunk is skipped.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <fmt/core.h>

#include "engine/audio/AudioFileInfo.h"

namespace engine {
namespace {

constexpr std::uint16_t kPcm = 1;
constexpr std::uint16_t kFloat = 3;
constexpr std::uint16_t kExtensible = 0xFFFE;
constexpr std::size_t kRiffHeaderBytes = 12;
constexpr std::size_t kChunkHeaderBytes = 8;
constexpr std::uint32_t kMinFmtBytes = 16;
constexpr std::uint32_t kExtensibleFmtBytes = 40;

std::uint16_t Le16(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                    (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

std::uint32_t Le32(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint32_t>(Le16(bytes, at)) | (static_cast<std::uint32_t>(Le16(bytes, at + 2)) << 16);
}

struct FmtChunk {
  std::uint16_t encoding = 0;  // after resolving an extensible header to its sub-format
  std::uint16_t channels = 0;
  std::uint32_t sampleRate = 0;
  std::uint16_t blockAlign = 0;
  std::uint16_t bitsPerSample = 0;
};

FmtChunk ParseFmt(std::string_view body) {
  FmtChunk fmt;
  fmt.encoding = Le16(body, 0);
  fmt.channels = Le16(body, 2);
  fmt.sampleRate = Le32(body, 4);
  fmt.blockAlign = Le16(body, 12);
  fmt.bitsPerSample = Le16(body, 14);
  // The sub-format GUID starts with the plain encoding tag.
  if (fmt.encoding == kExtensible && body.size() >= kExtensibleFmtBytes) fmt.encoding = Le16(body, 24);
  return fmt;
}

// What the chunk walk found; sizes are 64-bit so that hostile sizes cannot wrap.
struct WavChunks {
  std::optional<FmtChunk> fmt;
  std::optional<std::uint64_t> dataBytes;
  std::optional<std::uint32_t> factFrames;
};

// Walks the chunks; returns false with error set when a chunk that matters is cut short.
bool WalkChunks(std::string_view bytes, WavChunks& found, std::string& error) {
  std::uint64_t at = kRiffHeaderBytes;
  while (at + kChunkHeaderBytes <= bytes.size() && !(found.fmt && found.dataBytes)) {
    const std::string_view id = bytes.substr(at, 4);
    const std::uint64_t size = Le32(bytes, at + 4);
    const std::uint64_t body = at + kChunkHeaderBytes;
    const std::uint64_t available = bytes.size() - body;
    if (id == "fmt ") {
      if (size < kMinFmtBytes) {
        error = fmt::format("has a fmt chunk of {0} bytes (at least {1} expected)", size, kMinFmtBytes);
        return false;
      }
      if (size > available) {
        error = "is cut short in its fmt chunk";
        return false;
      }
      found.fmt = ParseFmt(bytes.substr(body, size));
    } else if (id == "data") {
      if (size > available) {
        error = fmt::format("is cut short: its data chunk holds {0} of {1} bytes", available, size);
        return false;
      }
      found.dataBytes = size;
    } else if (id == "fact" && size >= 4 && size <= available) {
      found.factFrames = Le32(bytes, body);
    }
    at = body + size + (size & 1);
  }
  return true;
}

// The bytes of one frame for plain PCM or float data, or 0 when the format is not one of those.
unsigned FrameBytes(const FmtChunk& fmt) {
  const unsigned bytesPerSample = (fmt.bitsPerSample + 7u) / 8u;
  const bool pcm = fmt.encoding == kPcm && fmt.bitsPerSample <= 32;
  const bool floating = fmt.encoding == kFloat && (fmt.bitsPerSample == 32 || fmt.bitsPerSample == 64);
  return (pcm || floating) ? bytesPerSample * fmt.channels : 0u;
}

// The number of frames, or nullopt with error set.
std::optional<std::uint64_t> CountFrames(const FmtChunk& fmt, const WavChunks& found, std::string& error) {
  const unsigned frameBytes = FrameBytes(fmt);
  if (frameBytes == 0) {
    // Compressed data (ADPCM and the like) says its length only in a fact chunk.
    if (found.factFrames) return *found.factFrames;
    error = fmt::format("uses encoding {0:#06x} with {1} bits per sample, which is not PCM or float and has no "
                        "fact chunk giving its length",
                        fmt.encoding, fmt.bitsPerSample);
    return std::nullopt;
  }
  if (fmt.blockAlign != frameBytes) {
    error = fmt::format("has a block size of {0} bytes where {1} channel(s) of {2} bits need {3}", fmt.blockAlign,
                        fmt.channels, fmt.bitsPerSample, frameBytes);
    return std::nullopt;
  }
  return *found.dataBytes / frameBytes;
}

}  // namespace

std::optional<AudioFileInfo> ReadWavInfo(std::string_view bytes, std::string& error) {
  if (bytes.size() < kRiffHeaderBytes || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
    error = bytes.substr(0, 4) == "RIFF" ? "is cut short or not a WAV file (no WAVE header)"
                                         : "is not a WAV file (no RIFF header)";
    return std::nullopt;
  }
  WavChunks found;
  if (!WalkChunks(bytes, found, error)) return std::nullopt;
  if (!found.fmt) {
    error = "is cut short or malformed: it has no fmt chunk";
    return std::nullopt;
  }
  if (!found.dataBytes) {
    error = "is cut short or malformed: it has no data chunk";
    return std::nullopt;
  }
  const FmtChunk& fmt = *found.fmt;
  if (fmt.channels == 0 || fmt.sampleRate == 0 || fmt.bitsPerSample == 0) {
    error = fmt::format("has an impossible format: {0} channel(s), {1} Hz, {2} bits", fmt.channels, fmt.sampleRate,
                        fmt.bitsPerSample);
    return std::nullopt;
  }
  const std::optional<std::uint64_t> frames = CountFrames(fmt, found, error);
  if (!frames) return std::nullopt;

  AudioFileInfo info;
  info.format = AudioFileFormat::Wav;
  info.sampleRate = static_cast<int>(fmt.sampleRate > 0x7FFFFFFFu ? 0x7FFFFFFFu : fmt.sampleRate);
  info.channels = fmt.channels;
  info.bitsPerSample = fmt.bitsPerSample;
  info.durationSeconds = static_cast<double>(*frames) / static_cast<double>(fmt.sampleRate);
  return info;
}

}  // namespace engine
