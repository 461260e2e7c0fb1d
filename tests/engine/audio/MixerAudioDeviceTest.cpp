// The sound card device. A test machine has no sound card, so SDL's dummy driver (which mixes
// in real time and plays nowhere) is tried; when even that cannot open, the tests are skipped.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTestFiles.h"
#include "engine/audio/MixerAudioDevice.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"

namespace {

using engine::AudioClip;
using engine::LogLevel;
using engine::LogRecorder;
using engine::VoiceId;

// The shortest way to a real end of playback: the clip lasts about 0.06 s, so tests that wait for
// it in real time stay quick.
const std::string kDryFire = "Sound/SE/gun_rifle_sniper_dry_fire_01.wav";

std::string ReadAsset(const std::string& key) {
  std::ifstream in(std::filesystem::path(SQUADSURGE_SOURCE_DIR) / "assets" / key, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Sets an environment variable for one scope, then puts back what was there.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : m_name(name) {
    // The old value is copied before setenv runs, since the pointer from getenv may not survive a
    // change to the environment.
    if (const char* old = std::getenv(name)) m_old = old;
    setenv(name, value, 1);
  }
  // An empty m_old means the variable was not set at all, so it is removed again; a variable that
  // was set to an empty string is put back as such.
  ~ScopedEnv() {
    if (m_old) {
      setenv(m_name, m_old->c_str(), 1);
    } else {
      unsetenv(m_name);
    }
  }

 private:
  // Only the pointer is kept, so the name must outlive this object; the tests pass string
  // literals.
  const char* m_name;
  std::optional<std::string> m_old;
};

// Polls until condition holds or `seconds` of real time pass; the mixer runs on its own thread.
bool WaitUntil(const std::function<bool()>& condition, double seconds = 5.0) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  // The condition is tested before the deadline, so one that already holds succeeds whatever the
  // time limit. It may run many times, about every 2 ms, and one test uses that to run frames from
  // inside it.
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    SDL_Delay(2);
  }
  return true;
}

// Opens a fresh device on SDL's dummy driver for each test. A silent device means that the open
// failed, and the test is then skipped, not failed.
class MixerAudioDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The recorder has to exist before Open is called, so that the warning explaining a failed
    // open can be quoted in the skip message.
    LogRecorder log;
    m_device = engine::MixerAudioDevice::Open();
    if (m_device->IsSilent()) {
      const auto warnings = log.Texts(LogLevel::Warning);
      GTEST_SKIP() << "no audio device could be opened, not even SDL's dummy driver: "
                   << (warnings.empty() ? std::string("(no reason logged)") : warnings.front());
    }
  }

  // Decodes through the device's own decoder, passing the key along for the clip. A failed EXPECT
  // does not end the calling test, so callers still ASSERT on the returned clip before using it.
  std::shared_ptr<const AudioClip> Decode(const std::string& key, const std::string& bytes) {
    std::string error;
    auto clip = m_device->ClipDecoder()(bytes, key, error);
    EXPECT_TRUE(clip) << error;
    return clip;
  }

  // Declared before m_device on purpose: the variable is set by the time SetUp opens the device,
  // and since members are destroyed in reverse order it is put back only after the device is gone.
  ScopedEnv m_driver{"SDL_AUDIODRIVER", "dummy"};
  std::unique_ptr<engine::AudioDevice> m_device;
};

TEST_F(MixerAudioDeviceTest, DecodesWavAndMp3IntoSamples) {
  const auto wav = Decode(kDryFire, ReadAsset(kDryFire));
  ASSERT_TRUE(wav);
  EXPECT_NE(wav->Chunk(), nullptr);
  EXPECT_NEAR(wav->Duration(), 0.06, 1e-3);
  EXPECT_EQ(wav->Name(), "gun_rifle_sniper_dry_fire_01");

  const auto mp3 = Decode("Sound/BGM/quiet.mp3", audiotest::Mp3Frames(100));
  ASSERT_TRUE(mp3);
  EXPECT_NE(mp3->Chunk(), nullptr);
  // An MP3 frame holds 1152 samples, so 100 frames at 44100 Hz last about 2.612 s. The tolerance
  // of 0.03 s is a little more than one frame (0.026 s).
  EXPECT_NEAR(mp3->Duration(), 100 * 1152 / 44100.0, 0.03);
}

TEST_F(MixerAudioDeviceTest, RefusesWhatIsNotSoundNamingTheKey) {
  const std::string wav = ReadAsset(kDryFire);
  // Two kinds of bad input: bytes that are no sound format, and a real WAV cut in half, whose
  // start still looks right.
  for (const std::string& bytes : {std::string("not a sound"), wav.substr(0, wav.size() / 2)}) {
    std::string error;
    EXPECT_EQ(m_device->ClipDecoder()(bytes, "Sound/SE/bad.wav", error), nullptr);
    EXPECT_NE(error.find("'Sound/SE/bad.wav'"), std::string::npos) << error;
  }
}

TEST_F(MixerAudioDeviceTest, ASoundPlaysToItsEndAndIsLetGo) {
  const auto clip = Decode(kDryFire, ReadAsset(kDryFire));
  ASSERT_TRUE(clip);
  const VoiceId voice = m_device->Play(clip, 0.5f, false);
  ASSERT_TRUE(voice.IsValid());
  // This must follow Play closely, because the sound runs in real time and is over after about
  // 0.06 s.
  EXPECT_TRUE(m_device->IsActive(voice));
  ASSERT_EQ(m_device->Voices().size(), 1u);
  EXPECT_EQ(m_device->Voices()[0].clipKey, kDryFire);
  EXPECT_FLOAT_EQ(m_device->Voices()[0].volume, 0.5f);
  EXPECT_GT(clip.use_count(), 1) << "the device holds the clip while the mixer reads it";

  ASSERT_TRUE(WaitUntil([&] { return !m_device->IsActive(voice); })) << "the end was never reported";
  // The end of the sound and the release of its clip are checked as two steps: IsActive turns
  // false by itself while waiting, and the clip's count is looked at only after an Update.
  m_device->Update(0.0);
  EXPECT_EQ(clip.use_count(), 1);
  EXPECT_TRUE(m_device->Voices().empty());
}

TEST_F(MixerAudioDeviceTest, ALoopPlaysOnUntilStopped) {
  const auto clip = Decode(kDryFire, ReadAsset(kDryFire));
  ASSERT_TRUE(clip);
  const VoiceId loop = m_device->Play(clip, 1.0f, true);
  // The one-shot serves as a clock: it uses the same clip as the loop, so once it has ended the
  // loop has had time to reach its own end and must have started again.
  const VoiceId once = m_device->Play(clip, 1.0f, false);
  ASSERT_TRUE(WaitUntil([&] { return !m_device->IsActive(once); }));
  EXPECT_TRUE(m_device->IsActive(loop)) << "several times round by now";

  m_device->Pause(loop);
  // Only the loop is left in the list. A paused voice stays listed and is marked as paused.
  ASSERT_EQ(m_device->Voices().size(), 1u);
  EXPECT_TRUE(m_device->Voices()[0].paused);
  m_device->Stop(loop);
  // Unlike a sound that runs out, a stopped voice is gone at once, with no Update in between.
  EXPECT_FALSE(m_device->IsActive(loop));
  EXPECT_TRUE(m_device->Voices().empty());
}

TEST_F(MixerAudioDeviceTest, AClipWithoutSamplesIsRefusedWithAWarning) {
  LogRecorder log;
  // A clip built from just a key and a length has no decoded samples. The silent device can play
  // such a clip, as the fallback test below shows, but the mixer has to refuse it with an invalid
  // voice.
  const VoiceId voice = m_device->Play(std::make_shared<const AudioClip>("Sound/SE/silent_only.wav", 1.0), 1.0f, false);
  EXPECT_FALSE(voice.IsValid());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "'Sound/SE/silent_only.wav' has no samples"));
}

TEST_F(MixerAudioDeviceTest, AnAudioSourcePlaysThroughIt) {
  const auto clip = Decode(kDryFire, ReadAsset(kDryFire));
  ASSERT_TRUE(clip);
  engine::Runtime runtime;
  runtime.RegisterScene("Main", [](engine::Scene&) { return true; });
  runtime.LoadSceneNow("Main");
  m_device->AttachTo(runtime);
  auto& source = *engine::CreateObject("Effects").AddComponent<engine::AudioSource>();
  source.PlayOneShot(clip);
  // The second one-shot does not replace the first; both count as active on the same source.
  source.PlayOneShot(clip);
  EXPECT_EQ(source.ActiveOneShotCount(), 2);
  EXPECT_TRUE(source.IsPlaying());
  // Each poll also runs a frame, so the runtime keeps advancing while the mixer plays in real
  // time. The wait ends when both one-shots are over.
  EXPECT_TRUE(WaitUntil([&] {
    runtime.RunFrame(1.0 / 60.0);
    return !source.IsPlaying();
  }));
}

TEST_F(MixerAudioDeviceTest, ASecondOpenGivesASilentDevice) {
  LogRecorder log;
  // The fixture's device is still open here, and that is what makes this second open fall back to
  // silence.
  const std::unique_ptr<engine::AudioDevice> second = engine::MixerAudioDevice::Open();
  EXPECT_TRUE(second->IsSilent());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "open already"));
}

// Uses no fixture, because the fixture would open a device on the dummy driver first and this test
// needs the very first open to fail.
TEST(MixerAudioDeviceFallbackTest, WithoutAUsableDriverTheDeviceIsSilent) {
  ScopedEnv driver("SDL_AUDIODRIVER", "no_such_driver");
  LogRecorder log;
  const std::unique_ptr<engine::AudioDevice> device = engine::MixerAudioDevice::Open();
  EXPECT_TRUE(device->IsSilent());
  // The silent fallback is also made the current device, so code that asks for the current one
  // still gets a device.
  EXPECT_EQ(engine::AudioDevice::Current(), device.get());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "sound is off"));

  // The game carries on: sounds still take their time.
  const VoiceId voice = device->Play(std::make_shared<const AudioClip>("Sound/SE/click.wav", 0.1), 1.0f, false);
  EXPECT_TRUE(device->IsActive(voice));
  // The silent device has no mixer thread; its time moves only through Update. One step of 0.1 s,
  // exactly the clip's length, is enough to end the voice.
  device->Update(0.1);
  EXPECT_FALSE(device->IsActive(voice));
}

}  // namespace
