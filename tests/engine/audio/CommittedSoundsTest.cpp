/*
 * Checks the sound files kept under the assets folder against what the game expects of them. A
 * table of keys, names and length ranges drives one test that reads each file twice, once as raw
 * bytes for its header and once through the asset loader. A second test loads one of the sounds in
 * a running engine and counts frames until its one-shot ends.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/asset/AssetLoader.h"
#include "engine/audio/AudioFileInfo.h"
#include "engine/audio/AudioFixture.h"

namespace {

const std::filesystem::path kAssets = std::filesystem::path(SQUADSURGE_SOURCE_DIR) / "assets";

// The key is both the asset key and the path below the assets folder. The name is the key's file
// name without its extension, which is what the loaded clip must report.
struct CommittedSound {
  const char* key;
  const char* name;
  double minSeconds;
  double maxSeconds;
};

// What tools/gen_sounds writes; the ranges say what each sound is meant to be.
const std::vector<CommittedSound> kSounds = {
    {"Sound/SE/gun_rifle_sniper_dry_fire_01.wav", "gun_rifle_sniper_dry_fire_01", 0.04, 0.1},
    {"Sound/SE/gun_rifle_sniper_cock_02.wav", "gun_rifle_sniper_cock_02", 0.15, 0.4},
    {"Sound/SE/punch_grit_wet_impact_04.wav", "punch_grit_wet_impact_04", 0.2, 0.35},
    {"Sound/BGM/bgm_main.wav", "bgm_main", 8.0 - 1e-9, 8.0 + 1e-9},  // loops: exactly 16 beats at 120 BPM
};

// A file that cannot be opened gives an empty string, not an error, so a missing sound only shows
// up in the caller's header check.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(CommittedSoundsTest, AreSixteenBitMonoAt44kWithPlausibleLengths) {
  engine::SilentAudioDevice device;
  engine::AssetLoader loader;
  loader.SetPackagedFolder(kAssets);
  engine::RegisterAudioClipType(loader, device);
  for (const CommittedSound& sound : kSounds) {
    std::string error;
    // The header is read straight from the file's bytes because the clip checks below cover only
    // name, key and length, not the sample format.
    const std::optional<engine::AudioFileInfo> info = engine::ReadWavInfo(ReadFile(kAssets / sound.key), error);
    ASSERT_TRUE(info) << sound.key << ": " << error;
    EXPECT_EQ(info->sampleRate, 44100) << sound.key;
    EXPECT_EQ(info->channels, 1) << sound.key;
    EXPECT_EQ(info->bitsPerSample, 16) << sound.key;

    const engine::AssetRequest<engine::AudioClip> request = loader.LoadNow<engine::AudioClip>(sound.key);
    ASSERT_EQ(request.Status(), engine::AssetStatus::Succeeded) << request.Error();
    const auto clip = request.Result();
    EXPECT_EQ(clip->Name(), sound.name);
    EXPECT_EQ(clip->Key(), sound.key);
    // For the music the range is 8 s give or take a nanosecond: 16 beats at 120 BPM are 16 * 60 /
    // 120 = 8 s, so one sample too many (about 0.00002 s) already fails.
    EXPECT_GE(clip->Duration(), sound.minSeconds) << sound.key;
    EXPECT_LE(clip->Duration(), sound.maxSeconds) << sound.key;
  }
}

using CommittedSoundPlaybackTest = AudioFixture;

TEST_F(CommittedSoundPlaybackTest, AClipLoadedByTheRuntimePlaysForItsLength) {
  runtime.Assets().SetPackagedFolder(kAssets);
  engine::RegisterAudioClipType(runtime.Assets(), device);
  const auto request = runtime.Assets().LoadAsync<engine::AudioClip>("Sound/SE/punch_grit_wet_impact_04.wav");
  Frames(1);
  ASSERT_EQ(request.Status(), engine::AssetStatus::Succeeded) << request.Error();

  engine::AudioSource& source = MakeSource("Effects");
  source.PlayOneShot(request.Result());
  Frames(12);  // 0.24 s of the 0.25 s thump
  EXPECT_TRUE(source.IsPlaying());
  // The thirteenth frame brings the time to 0.26 s, past the end. A thump of another length can
  // satisfy the table's 0.2 to 0.35 s and still fail here.
  Frames(1);
  EXPECT_FALSE(source.IsPlaying());
}

}  // namespace
