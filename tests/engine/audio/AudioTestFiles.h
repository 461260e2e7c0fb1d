#pragma once

// Builds sound files byte by byte, so header parsing is tested against files whose every field
// the test chose.

#include <cstdint>
#include <string>
#include <string_view>

namespace audiotest {

inline void PutLe16(std::string& out, std::uint32_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

inline void PutLe32(std::string& out, std::uint32_t value) {
  PutLe16(out, value & 0xFFFF);
  PutLe16(out, value >> 16);
}

inline void PutBe32(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

inline std::string Chunk(std::string_view id, std::string_view body) {
  std::string out(id);
  PutLe32(out, static_cast<std::uint32_t>(body.size()));
  out += body;
  if (body.size() % 2) out += '\0';
  return out;
}

struct WavLayout {
  std::uint32_t sampleRate = 44100;
  std::uint16_t channels = 1;
  std::uint16_t bitsPerSample = 16;
  std::uint32_t frames = 4410;
  std::uint16_t encoding = 1;  // 1 PCM, 3 float, 0xFFFE extensible (sub-format PCM)
};

inline std::string FmtBody(const WavLayout& layout) {
  const std::uint16_t blockAlign = static_cast<std::uint16_t>(layout.channels * ((layout.bitsPerSample + 7) / 8));
  std::string fmt;
  PutLe16(fmt, layout.encoding);
  PutLe16(fmt, layout.channels);
  PutLe32(fmt, layout.sampleRate);
  PutLe32(fmt, layout.sampleRate * blockAlign);
  PutLe16(fmt, blockAlign);
  PutLe16(fmt, layout.bitsPerSample);
  if (layout.encoding == 0xFFFE) {
    PutLe16(fmt, 22);                  // extension size
    PutLe16(fmt, layout.bitsPerSample);  // valid bits
    PutLe32(fmt, 0);                   // channel mask
    PutLe16(fmt, 1);                   // sub-format GUID, starting with PCM's tag
    fmt += std::string(14, '\x11');
  }
  return fmt;
}

inline std::string DataBody(const WavLayout& layout) {
  const std::size_t bytes = static_cast<std::size_t>(layout.frames) * layout.channels * ((layout.bitsPerSample + 7) / 8);
  return std::string(bytes, '\0');
}

inline std::string Riff(std::string_view chunks) {
  std::string out = "RIFF";
  PutLe32(out, static_cast<std::uint32_t>(4 + chunks.size()));
  out += "WAVE";
  out += chunks;
  return out;
}

// A plain WAV file: fmt then data.
inline std::string MakeWav(const WavLayout& layout) { return Riff(Chunk("fmt ", FmtBody(layout)) + Chunk("data", DataBody(layout))); }

// MPEG-1 Layer III frames at 128 kbit/s, 44.1 kHz, joint stereo: 417 bytes each, all side
// information zero, which decoders play as silence.
constexpr std::size_t kMp3FrameBytes = 417;
constexpr int kMp3SamplesPerFrame = 1152;

inline std::string Mp3Frame() {
  std::string frame(kMp3FrameBytes, '\0');
  frame[0] = '\xFF';
  frame[1] = '\xFB';  // MPEG-1, Layer III, no CRC
  frame[2] = '\x90';  // 128 kbit/s, 44.1 kHz, no padding
  frame[3] = '\x40';  // joint stereo
  return frame;
}

inline std::string Mp3Frames(int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += Mp3Frame();
  return out;
}

// A frame whose side information is followed by a Xing header giving frameCount.
inline std::string XingFrame(std::uint32_t frameCount, std::string_view tag = "Xing") {
  std::string frame = Mp3Frame();
  std::string xing(tag);
  PutBe32(xing, 1);  // flags: frame count present
  PutBe32(xing, frameCount);
  frame.replace(4 + 32, xing.size(), xing);
  return frame;
}

// An ID3v2.4 tag of `bodyBytes` bytes of padding.
inline std::string Id3Tag(std::uint32_t bodyBytes) {
  std::string tag = "ID3";
  tag += '\x04';
  tag += '\x00';
  tag += '\x00';
  for (int shift = 21; shift >= 0; shift -= 7) tag += static_cast<char>((bodyBytes >> shift) & 0x7F);
  tag += std::string(bodyBytes, '\0');
  return tag;
}

}  // namespace audiotest
