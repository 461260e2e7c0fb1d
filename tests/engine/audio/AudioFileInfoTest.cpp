/*
 * Feeds sound files built in memory to the header reader and checks the format, rate, channels and
 * duration it reports, or the error it gives. WAV durations come from frame counts in the headers;
 * MP3 durations come from a frame count in a Xing, Info or VBRI header when there is one, and
 * otherwise from the byte count and bitrate, flagged as an estimate. The broken files go through
 * the clip decoder instead, since that is where the asset key enters the message. The last test
 * covers how a clip derives its name from its key.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFileInfo.h"
#include "engine/audio/AudioTestFiles.h"

namespace {

using namespace audiotest;
using namespace std::string_literals;
using engine::AudioFileFormat;
using engine::AudioFileInfo;
using engine::ReadAudioFileInfo;

// The name becomes the suffix of the generated test's name, so it must be unique in the suite and
// hold only letters, digits and underscores.
struct WavCase {
  const char* name;
  WavLayout layout;
};

class WavDurationTest : public ::testing::TestWithParam<WavCase> {};

TEST_P(WavDurationTest, ReadsFormatAndDurationFromTheHeaders) {
  const WavLayout& layout = GetParam().layout;
  std::string error;
  const std::optional<AudioFileInfo> info = ReadAudioFileInfo(MakeWav(layout), error);
  ASSERT_TRUE(info) << error;
  EXPECT_EQ(info->format, AudioFileFormat::Wav);
  EXPECT_EQ(info->sampleRate, static_cast<int>(layout.sampleRate));
  EXPECT_EQ(info->channels, layout.channels);
  EXPECT_EQ(info->bitsPerSample, layout.bitsPerSample);
  // The expected length is frames over rate, whatever the sample size: 96000 stereo 24-bit frames
  // at 48000 Hz fill 576000 bytes and last 2 s. With no frames it is 0 s, which is a valid result
  // and not an error.
  EXPECT_DOUBLE_EQ(info->durationSeconds, static_cast<double>(layout.frames) / layout.sampleRate);
  EXPECT_FALSE(info->durationIsEstimate);
}

// The layout values are sample rate, channels, bits per sample, frames and encoding, in that
// order.
INSTANTIATE_TEST_SUITE_P(
    RatesChannelsDepths, WavDurationTest,
    ::testing::Values(WavCase{"Pcm8Mono8k", {8000, 1, 8, 8000, 1}},
                      WavCase{"Pcm8Stereo11k", {11025, 2, 8, 5512, 1}},
                      WavCase{"Pcm16Stereo22k", {22050, 2, 16, 11025, 1}},
                      WavCase{"Pcm16Mono44k", {44100, 1, 16, 4410, 1}},
                      WavCase{"Pcm24Stereo48k", {48000, 2, 24, 96000, 1}},
                      WavCase{"Pcm32SixChannels96k", {96000, 6, 32, 48000, 1}},
                      WavCase{"Float32Stereo44k", {44100, 2, 32, 44100, 3}},
                      WavCase{"Float64Mono48k", {48000, 1, 64, 12000, 3}},
                      WavCase{"Extensible24Stereo", {44100, 2, 24, 22050, 0xFFFE}},
                      WavCase{"NoFrames", {44100, 1, 16, 0, 1}}),
    [](const ::testing::TestParamInfo<WavCase>& info) { return std::string(info.param.name); });

TEST(WavLayoutTest, ChunksMayComeInAnyOrderWithOthersBetween) {
  const WavLayout layout{22050, 2, 16, 2205, 1};
  const std::string fmt = Chunk("fmt ", FmtBody(layout));
  const std::string data = Chunk("data", DataBody(layout));
  // The body is 17 bytes, so a pad byte follows that the size field does not count. A reader that
  // skips only 17 bytes would look for the next chunk id one byte too early. The s suffix keeps
  // the NULs in the literal.
  const std::string list = Chunk("LIST", "INFOISFT\x05\0\0\0gamex"s);  // odd size: padded
  // With data ahead of fmt, the reader has to remember the data size until it knows the format. In
  // the last file the trailing chunk claims 65535 bytes and holds 2.
  const std::vector<std::string> files = {
      Riff(list + fmt + data),
      Riff(fmt + Chunk("junk", "abc") + data),
      Riff(data + fmt),
      // A trailing chunk cut short does not matter once fmt and data are whole.
      Riff(fmt + data + "LIST" + "\xFF\xFF\0\0"s + "xx"),
  };
  for (std::size_t i = 0; i < files.size(); ++i) {
    std::string error;
    const std::optional<AudioFileInfo> info = ReadAudioFileInfo(files[i], error);
    ASSERT_TRUE(info) << "layout " << i << ": " << error;
    // 2205 frames at 22050 Hz.
    EXPECT_DOUBLE_EQ(info->durationSeconds, 0.1) << "layout " << i;
  }
}

TEST(WavLayoutTest, CompressedDataTakesItsLengthFromTheFactChunk) {
  WavLayout layout{22050, 1, 4, 0, 2};  // MS ADPCM
  std::string fmt = FmtBody(layout);
  std::string fact;
  PutLe32(fact, 11025);
  std::string error;
  const std::optional<AudioFileInfo> info =
      ReadAudioFileInfo(Riff(Chunk("fmt ", fmt) + Chunk("fact", fact) + Chunk("data", std::string(6000, '\0'))), error);
  ASSERT_TRUE(info) << error;
  EXPECT_DOUBLE_EQ(info->durationSeconds, 0.5);
}

struct BadFileCase {
  const char* name;
  std::string bytes;
  const char* reason;  // a fragment of the error
};

// Most cases start from the default layout, 4410 mono 16-bit frames or 8820 data bytes, and spoil
// one thing, so that the expected reason is the only one that fits.
std::vector<BadFileCase> BadFiles() {
  const WavLayout layout;
  const std::string good = MakeWav(layout);
  const std::string fmt = Chunk("fmt ", FmtBody(layout));
  const std::string data = Chunk("data", DataBody(layout));
  std::string oversizedData = "data";
  // The largest 32-bit size: added to an offset in 32-bit arithmetic it would wrap to a small
  // number and seem to fit in the file.
  PutLe32(oversizedData, 0xFFFFFFFF);
  WavLayout wrongAlign = layout;
  std::string misaligned = FmtBody(wrongAlign);
  // Byte 12 is the low byte of the block size, after encoding (2), channels (2), rate (4) and
  // bytes per second (4). FmtBody wrote 2 there.
  misaligned[12] = 3;  // block size 3 for one 16-bit channel
  WavLayout noChannels = layout;
  // FmtBody then writes a block size of 0, which agrees with zero channels, so comparing block
  // sizes would not catch this file.
  noChannels.channels = 0;
  WavLayout adpcm{22050, 1, 4, 0, 2};
  WavLayout float24{44100, 1, 24, 10, 3};
  std::string id3Overrun = Id3Tag(0);
  // Byte 9 is the last of the four size bytes, each of which carries 7 bits.
  id3Overrun[9] = 0x7F;  // claims 127 bytes that are not there
  // CutInFmtChunk keeps the 12-byte RIFF header, the 8-byte chunk header and 10 of the 16 body
  // bytes. SyncThenGarbage opens with a well-formed frame header, but the frame it describes is
  // 417 bytes long and offset 417 falls among the filler, so one plausible header is not enough to
  // count as MP3.
  return {
      {"Empty", "", "is empty"},
      {"OggFile", "OggS\0\x02"s + std::string(40, 'x'), "is not a WAV or MP3 file"},
      {"TextFile", "hello, this is not a sound", "is not a WAV or MP3 file"},
      {"RiffButNotWave", "RIFF\x04\0\0\0AVI "s + data, "no WAVE header"},
      {"CutInRiffHeader", good.substr(0, 10), "cut short"},
      {"CutInFmtChunk", good.substr(0, 12 + 8 + 10), "cut short in its fmt chunk"},
      {"CutBeforeData", Riff(fmt), "no data chunk"},
      {"CutInData", good.substr(0, good.size() - 100), "its data chunk holds 8720 of 8820 bytes"},
      {"DataSizeOverflows", Riff(fmt + oversizedData + std::string(100, '\0')), "is cut short"},
      {"NoFmtChunk", Riff(data), "no fmt chunk"},
      {"FmtTooSmall", Riff(Chunk("fmt ", std::string(8, '\0')) + data), "fmt chunk of 8 bytes"},
      {"BlockSizeMismatch", Riff(Chunk("fmt ", misaligned) + data), "block size of 3 bytes"},
      {"NoChannels", Riff(Chunk("fmt ", FmtBody(noChannels)) + data), "impossible format"},
      {"AdpcmWithoutFact", Riff(Chunk("fmt ", FmtBody(adpcm)) + data), "not PCM or float"},
      {"Float24", Riff(Chunk("fmt ", FmtBody(float24)) + data), "not PCM or float"},
      {"Id3TagOverrun", id3Overrun, "cut short in its ID3 tag"},
      {"Id3ThenText", Id3Tag(20) + "no frames here, only words", "no MPEG audio frame"},
      {"SyncThenGarbage", std::string("\xFF\xFB\x90\x40", 4) + std::string(600, 'g'), "no MPEG audio frame"},
  };
}

class BadAudioFileTest : public ::testing::TestWithParam<BadFileCase> {};

TEST_P(BadAudioFileTest, FailsWithAnErrorNamingTheKey) {
  // The key ends in .wav even for the MP3 cases, which still have to fail with MP3 reasons: the
  // bytes decide the format, not the extension.
  const std::string key = "Sound/SE/broken_01.wav";
  std::string error;
  EXPECT_EQ(engine::DecodeSilentAudioClip(GetParam().bytes, key, error), nullptr);
  EXPECT_NE(error.find("'" + key + "'"), std::string::npos) << error;
  EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(TruncatedOrForeign, BadAudioFileTest, ::testing::ValuesIn(BadFiles()),
                         [](const ::testing::TestParamInfo<BadFileCase>& info) { return std::string(info.param.name); });

// --- MP3 --------------------------------------------------------------------------------------

constexpr double kMp3FrameSeconds = static_cast<double>(kMp3SamplesPerFrame) / 44100.0;

TEST(Mp3DurationTest, ConstantBitrateIsEstimatedFromTheFirstFrame) {
  std::string error;
  const std::optional<AudioFileInfo> info = ReadAudioFileInfo(Mp3Frames(200), error);
  ASSERT_TRUE(info) << error;
  EXPECT_EQ(info->format, AudioFileFormat::Mp3);
  EXPECT_EQ(info->sampleRate, 44100);
  EXPECT_EQ(info->channels, 2);
  EXPECT_TRUE(info->durationIsEstimate);
  // 417 bytes at 128 kbit/s against 1152 samples at 44.1 kHz: the estimate is within 0.3 %.
  EXPECT_NEAR(info->durationSeconds, 200 * kMp3FrameSeconds, 0.003 * 200 * kMp3FrameSeconds);
  // 83400 bytes at 128 kbit/s give 5.2125 s, against about 5.2245 s counted in samples.
  EXPECT_DOUBLE_EQ(info->durationSeconds, 200 * 417 * 8 / 128000.0);
}

TEST(Mp3DurationTest, TagsAroundTheAudioAreNotCounted) {
  const std::string id3v1 = "TAG" + std::string(125, ' ');
  std::string error;
  const std::optional<AudioFileInfo> info = ReadAudioFileInfo(Id3Tag(3000) + Mp3Frames(50) + id3v1, error);
  ASSERT_TRUE(info) << error;
  EXPECT_DOUBLE_EQ(info->durationSeconds, 50 * 417 * 8 / 128000.0);
}

TEST(Mp3DurationTest, XingOrInfoFrameCountIsExact) {
  for (const char* tag : {"Xing", "Info"}) {
    std::string error;
    const std::optional<AudioFileInfo> info = ReadAudioFileInfo(XingFrame(1000, tag) + Mp3Frames(3), error);
    ASSERT_TRUE(info) << tag << ": " << error;
    EXPECT_FALSE(info->durationIsEstimate) << tag;
    // The header claims 1000 frames, about 26.1 s, while the file holds only four. A duration
    // worked out from the bytes would be about 0.1 s, so the two sources cannot be confused.
    EXPECT_DOUBLE_EQ(info->durationSeconds, 1000 * kMp3FrameSeconds) << tag;
  }
}

TEST(Mp3DurationTest, VbriFrameCountIsExact) {
  std::string frame = Mp3Frame();
  std::string vbri = "VBRI";
  vbri += std::string(10, '\0');  // version, delay, quality, byte count
  PutBe32(vbri, 640);
  // The replacement is as long as what it covers, so the frame stays 417 bytes and the next one
  // still begins where its header says. The offset is the 4-byte frame header plus 32 bytes.
  frame.replace(4 + 32, vbri.size(), vbri);
  std::string error;
  const std::optional<AudioFileInfo> info = ReadAudioFileInfo(frame + Mp3Frames(2), error);
  ASSERT_TRUE(info) << error;
  EXPECT_DOUBLE_EQ(info->durationSeconds, 640 * kMp3FrameSeconds);
}

TEST(Mp3DurationTest, Mpeg2MonoFramesUseTheirOwnTables) {
  // MPEG-2 Layer III, 64 kbit/s, 22.05 kHz, mono: 576 samples and 208 bytes a frame; its Xing
  // header follows 9 bytes of side information.
  std::string frame(208, '\0');
  frame[0] = '\xFF';
  frame[1] = '\xF3';
  frame[2] = '\x80';
  frame[3] = '\xC0';
  std::string xing = "Xing";
  PutBe32(xing, 1);
  PutBe32(xing, 300);
  std::string first = frame;
  // The tag sits at offset 13 here, not at 36 as in the MPEG-1 stereo frames, so a reader with a
  // fixed offset would miss it and fall back to an estimate.
  first.replace(4 + 9, xing.size(), xing);
  std::string error;
  const std::optional<AudioFileInfo> withXing = ReadAudioFileInfo(first + frame + frame, error);
  ASSERT_TRUE(withXing) << error;
  EXPECT_EQ(withXing->sampleRate, 22050);
  EXPECT_EQ(withXing->channels, 1);
  // About 7.84 s. Using MPEG-1's 1152 samples a frame would double it.
  EXPECT_DOUBLE_EQ(withXing->durationSeconds, 300 * 576 / 22050.0);

  const std::optional<AudioFileInfo> plain = ReadAudioFileInfo(frame + frame + frame + frame, error);
  ASSERT_TRUE(plain) << error;
  EXPECT_DOUBLE_EQ(plain->durationSeconds, 4 * 208 * 8 / 64000.0);
}

TEST(Mp3DurationTest, AStraySyncInsideTheTagIsNotTakenForAFrame) {
  // Padding after the tag holds a false sync; the real frames begin later.
  std::string junk = std::string("\xFF\xFB\x90\x40", 4) + std::string(30, '\0');
  std::string error;
  // The false header at offset 10 promises a next frame at 427, but the real frame starts at 44
  // and has only zeros there, so the false one goes unconfirmed. The frame at 44 leads to another
  // at 461. The duration of 77 frames, about 2.01 s, shows which was taken.
  const std::optional<AudioFileInfo> info = ReadAudioFileInfo(Id3Tag(0) + junk + XingFrame(77) + Mp3Frames(1), error);
  ASSERT_TRUE(info) << error;
  EXPECT_DOUBLE_EQ(info->durationSeconds, 77 * kMp3FrameSeconds);
}

TEST(AudioClipTest, NameIsTheKeysFileNameWithoutExtension) {
  // The name runs from the last slash to the last dot after it, so the dot in the directory "v1.2"
  // plays no part and "take.two" keeps its inner dot.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Sound/SE/gun_rifle_sniper_cock_02.wav", "gun_rifle_sniper_cock_02"},
      {"Sound/BGM/bgm_main.mp3", "bgm_main"},
      {"jingle.wav", "jingle"},
      {"Sound/v1.2/take.two.wav", "take.two"},
  };
  for (const auto& [key, name] : cases) {
    const engine::AudioClip clip(key, 1.5);
    EXPECT_EQ(clip.Name(), name) << key;
    EXPECT_EQ(clip.Key(), key);
    EXPECT_DOUBLE_EQ(clip.Duration(), 1.5);
    // A clip built from a key and a duration alone carries no sound data.
    EXPECT_EQ(clip.Chunk(), nullptr);
  }
}

}  // namespace
