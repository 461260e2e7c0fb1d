// MP3 headers: an optional ID3v2 tag, then MPEG audio frames, each with a 4-byte big-endian
// header. A VBR file's first frame usually carries a Xing/Info or VBRI header with the frame
// count; a CBR file's duration follows from its size and bitrate.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/audio/AudioFileInfo.h"

namespace engine {
namespace {

constexpr std::size_t kFrameHeaderBytes = 4;
constexpr std::size_t kId3HeaderBytes = 10;
constexpr std::size_t kId3v1Bytes = 128;

enum class MpegVersion { V1, V2, V25 };

struct FrameHeader {
  MpegVersion version = MpegVersion::V1;
  int layer = 0;
  int bitrateKbps = 0;
  int sampleRate = 0;
  int channels = 0;
  bool hasCrc = false;
  std::size_t frameBytes = 0;
  int samplesPerFrame = 0;
};

unsigned Byte(std::string_view bytes, std::size_t at) { return static_cast<unsigned char>(bytes[at]); }

std::uint32_t Be32(std::string_view bytes, std::size_t at) {
  return (Byte(bytes, at) << 24) | (Byte(bytes, at + 1) << 16) | (Byte(bytes, at + 2) << 8) | Byte(bytes, at + 3);
}

// Bitrates in kbit/s by [row][index - 1]; rows: V1 L1, V1 L2, V1 L3, V2 L1, V2 L2/L3.
constexpr std::array<std::array<int, 14>, 5> kBitrates{{
    {32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
    {32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
    {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
    {32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
    {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
}};
constexpr std::array<std::array<int, 3>, 3> kSampleRates{{{44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}}};

int BitrateRow(MpegVersion version, int layer) {
  if (version == MpegVersion::V1) return layer - 1;
  return layer == 1 ? 3 : 4;
}

// The frame header at `at`, or nullopt when those bytes are not one (free-format frames, whose
// size cannot be known from the header, count as not one).
std::optional<FrameHeader> ParseFrameHeader(std::string_view bytes, std::size_t at) {
  if (at + kFrameHeaderBytes > bytes.size()) return std::nullopt;
  const unsigned b1 = Byte(bytes, at + 1);
  const unsigned b2 = Byte(bytes, at + 2);
  const unsigned b3 = Byte(bytes, at + 3);
  if (Byte(bytes, at) != 0xFF || (b1 & 0xE0) != 0xE0) return std::nullopt;
  const unsigned versionBits = (b1 >> 3) & 3;
  const unsigned layerBits = (b1 >> 1) & 3;
  const unsigned bitrateIndex = b2 >> 4;
  const unsigned rateIndex = (b2 >> 2) & 3;
  if (versionBits == 1 || layerBits == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) {
    return std::nullopt;
  }
  FrameHeader header;
  header.version = versionBits == 3 ? MpegVersion::V1 : versionBits == 2 ? MpegVersion::V2 : MpegVersion::V25;
  header.layer = 4 - static_cast<int>(layerBits);
  header.bitrateKbps = kBitrates[BitrateRow(header.version, header.layer)][bitrateIndex - 1];
  header.sampleRate = kSampleRates[static_cast<int>(header.version)][rateIndex];
  header.channels = (b3 >> 6) == 3 ? 1 : 2;
  header.hasCrc = (b1 & 1) == 0;
  const std::size_t padding = (b2 >> 1) & 1;
  const std::size_t bitsPerSecond = static_cast<std::size_t>(header.bitrateKbps) * 1000;
  const bool v1 = header.version == MpegVersion::V1;
  if (header.layer == 1) {
    header.samplesPerFrame = 384;
    header.frameBytes = (12 * bitsPerSecond / header.sampleRate + padding) * 4;
  } else {
    header.samplesPerFrame = (header.layer == 3 && !v1) ? 576 : 1152;
    header.frameBytes = (header.samplesPerFrame / 8) * bitsPerSecond / header.sampleRate + padding;
  }
  return header;
}

// A header is believed when the next frame starts where it says its frame ends, or when its
// frame ends the file (or meets an ID3v1 tag): a stray 0xFF byte in a tag rarely passes that.
bool IsConfirmed(std::string_view bytes, std::size_t at, const FrameHeader& header) {
  const std::size_t next = at + header.frameBytes;
  if (next == bytes.size()) return true;
  if (next + 3 <= bytes.size() && bytes.substr(next, 3) == "TAG") return true;
  const std::optional<FrameHeader> following = ParseFrameHeader(bytes, next);
  return following && following->version == header.version && following->layer == header.layer &&
         following->sampleRate == header.sampleRate;
}

// Where the audio starts after an ID3v2 tag (0 without one), or nullopt when the tag is broken.
std::optional<std::size_t> SkipId3v2(std::string_view bytes, std::string& error) {
  if (bytes.substr(0, 3) != "ID3") return std::size_t{0};
  if (bytes.size() < kId3HeaderBytes) {
    error = "is cut short in its ID3 tag";
    return std::nullopt;
  }
  std::size_t size = 0;
  for (std::size_t i = 6; i < kId3HeaderBytes; ++i) {
    if (Byte(bytes, i) & 0x80) {
      error = "has a malformed ID3 tag size";
      return std::nullopt;
    }
    size = (size << 7) | Byte(bytes, i);
  }
  const bool hasFooter = (Byte(bytes, 5) & 0x10) != 0;
  const std::size_t end = kId3HeaderBytes + size + (hasFooter ? kId3HeaderBytes : 0);
  if (end > bytes.size()) {
    error = "is cut short in its ID3 tag";
    return std::nullopt;
  }
  return end;
}

// The frame count of a Xing/Info or VBRI header in the frame at `at`, if it has one.
std::optional<std::uint32_t> VbrFrameCount(std::string_view bytes, std::size_t at, const FrameHeader& header) {
  if (header.layer != 3) return std::nullopt;
  const bool v1 = header.version == MpegVersion::V1;
  const std::size_t sideInfo = v1 ? (header.channels == 1 ? 17 : 32) : (header.channels == 1 ? 9 : 17);
  const std::size_t xing = at + kFrameHeaderBytes + (header.hasCrc ? 2 : 0) + sideInfo;
  if (xing + 12 <= bytes.size()) {
    const std::string_view tag = bytes.substr(xing, 4);
    if ((tag == "Xing" || tag == "Info") && (Be32(bytes, xing + 4) & 1)) return Be32(bytes, xing + 8);
  }
  const std::size_t vbri = at + kFrameHeaderBytes + 32;
  if (vbri + 18 <= bytes.size() && bytes.substr(vbri, 4) == "VBRI") return Be32(bytes, vbri + 14);
  return std::nullopt;
}

}  // namespace

std::optional<AudioFileInfo> ReadMp3Info(std::string_view bytes, std::string& error) {
  const std::optional<std::size_t> audioStart = SkipId3v2(bytes, error);
  if (!audioStart) return std::nullopt;
  for (std::size_t at = *audioStart; at + kFrameHeaderBytes <= bytes.size(); ++at) {
    const std::optional<FrameHeader> header = ParseFrameHeader(bytes, at);
    if (!header || !IsConfirmed(bytes, at, *header)) continue;
    AudioFileInfo info;
    info.format = AudioFileFormat::Mp3;
    info.sampleRate = header->sampleRate;
    info.channels = header->channels;
    if (const std::optional<std::uint32_t> frames = VbrFrameCount(bytes, at, *header); frames && *frames > 0) {
      info.durationSeconds = static_cast<double>(*frames) * header->samplesPerFrame / header->sampleRate;
      return info;
    }
    std::size_t audioBytes = bytes.size() - at;
    if (audioBytes >= kId3v1Bytes && bytes.substr(bytes.size() - kId3v1Bytes, 3) == "TAG") audioBytes -= kId3v1Bytes;
    info.durationSeconds = static_cast<double>(audioBytes) * 8.0 / (header->bitrateKbps * 1000.0);
    info.durationIsEstimate = true;
    return info;
  }
  error = "is not an MP3 file (no MPEG audio frame found)";
  return std::nullopt;
}

}  // namespace engine
