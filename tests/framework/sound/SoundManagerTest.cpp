/*
 * Drives the sound manager through its static calls, then checks the effect source, the music
 * sources and the log after stepping time by hand. The fixture joins a silent audio device to a
 * runtime, loads a scene and puts one manager on an object in it, and the static calls act on that
 * instance. Requested clips finish loading inside a frame, so a test asks for a sound, runs Frames
 * and only then reads play counts or fade progress. Effects share a single source, while each
 * music entry is looked up by name and has its own.
 */
#include <gmock/gmock.h>

#include "engine/asset/AssetLoader.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Log.h"
#include "framework/sound/SoundManager.h"

using Orvane::SoundManager;

namespace {

// A runtime with the silent device and a sound manager on the packaged sounds.
class SoundManagerTest : public ::testing::Test {
 protected:
  // The device is attached and the clip type registered before a clip can be asked for, and the
  // scene is loaded first so that the manager's object has one to live in.
  SoundManagerTest() {
    audio.AttachTo(runtime);
    engine::RegisterAudioClipType(runtime.Assets(), audio);
    runtime.RegisterScene("GameWorld", [](engine::Scene&) { return true; });
    runtime.LoadSceneNow("GameWorld");
    manager = engine::CreateObject("SoundManager").AddComponent<SoundManager>();
  }
  // Ten default frames make one second. Tests that count one-shots pass 0.001 instead, which
  // completes the load but barely advances playback.
  void Frames(int count, double dt = 0.1) {
    for (int i = 0; i < count; ++i) runtime.RunFrame(dt);
  }
  engine::AudioSource& Se() { return *manager->SeSource(); }
  // A missing name throws, which fails the test with that name instead of handing back a dangling
  // reference.
  engine::AudioSource& BgmSource(const std::string& name) {
    for (const auto& bgm : manager->BgmList()) {
      if (bgm->MusicName() == name) return *bgm->Source();
    }
    throw std::runtime_error("no bgm " + name);
  }

  engine::SilentAudioDevice audio;  // outlives the runtime
  engine::Runtime runtime;
  SoundManager* manager = nullptr;
};

constexpr const char* kJoin = "gun_rifle_sniper_dry_fire_01";

// Requests made while the clip is still loading collapse into one play: three calls give 0
// one-shots before the frame and 1 after it, with one begin and one complete line in the log. Once
// loaded, each call adds its own, so 1 + 2 = 3.
TEST_F(SoundManagerTest, FirstPlayLoadsThenPlaysOnceEvenIfAskedThrice) {
  EXPECT_FALSE(manager->IsLoading());
  engine::LogRecorder recorder;
  SoundManager::PlaySE(kJoin);
  SoundManager::PlaySE(kJoin);
  SoundManager::PlaySE(kJoin);
  EXPECT_TRUE(manager->IsLoading());
  EXPECT_EQ(Se().ActiveOneShotCount(), 0);
  Frames(1, 0.001);
  EXPECT_FALSE(manager->IsLoading());
  EXPECT_EQ(Se().ActiveOneShotCount(), 1);
  EXPECT_THAT(recorder.Texts(engine::LogLevel::Info),
              ::testing::ElementsAre(std::string("[SoundSE] LoadSE begin:Sound/SE/") + kJoin + ".wav",
                                     std::string("[SoundSE] LoadSE complete:") + kJoin));
  EXPECT_TRUE(recorder.Texts(engine::LogLevel::Warning).empty());
  SoundManager::PlaySE(kJoin);
  SoundManager::PlaySE(kJoin);
  EXPECT_EQ(Se().ActiveOneShotCount(), 3) << "loaded effects overlap";
}

TEST_F(SoundManagerTest, EffectVolumeAppliesAtOnceAndZeroStillPlays) {
  SoundManager::SetVolumeSE(0.5f);
  // No frame runs in between: the effect volume reaches the source at once, unlike the music
  // volume, which waits for an update.
  EXPECT_FLOAT_EQ(Se().Volume(), 0.5f);
  SoundManager::SetVolumeSE(0.0f);
  SoundManager::PlaySE(kJoin);
  Frames(1, 0.001);
  EXPECT_EQ(Se().ActiveOneShotCount(), 1) << "sound off plays at volume 0";
}

TEST_F(SoundManagerTest, FailedLoadKeepsTheNameWithoutRetrying) {
  engine::LogRecorder recorder;
  SoundManager::PlaySE("no_such_sound");
  Frames(1);
  EXPECT_THAT(recorder.Texts(engine::LogLevel::Warning),
              ::testing::Contains("[SoundSE] SEのロードに失敗しました:no_such_sound"));
  EXPECT_TRUE(manager->IsExistSE("no_such_sound"));
  // Cleared so that the zero count below covers the second PlaySE alone.
  recorder.Clear();
  SoundManager::PlaySE("no_such_sound");
  EXPECT_FALSE(manager->IsLoading());
  EXPECT_EQ(recorder.Count(), 0u);
  // The failed name stays registered, so PlaySE passes over it silently, while an explicit LoadSE
  // is turned away as a duplicate.
  SoundManager::LoadSE("no_such_sound");
  EXPECT_THAT(recorder.Texts(engine::LogLevel::Warning),
              ::testing::ElementsAre("[SoundManager] 既にロードされているSEです:no_such_sound"));
}

TEST_F(SoundManagerTest, MusicFadesInLinearlyOverScaledTime) {
  SoundManager::SetVolumeBGM(0.8f);
  SoundManager::LoadBGM("bgm_main", "wav");
  // The fade climbs to the music volume, not to 1: 0.8 over 2 s is 0.4 per second, so 0.5 s gives
  // 0.2 and four frames give 0.8. The fifth frame shows that it stops there.
  SoundManager::PlayBGM("bgm_main", 2.0f);
  EXPECT_TRUE(SoundManager::IsPlayBGM("bgm_main"));
  Frames(1, 0.5);  // load completes at this frame's start; the first update fades in by 0.5 s
  EXPECT_NEAR(BgmSource("bgm_main").Volume(), 0.2f, 1e-5f);
  EXPECT_TRUE(BgmSource("bgm_main").IsPlaying());
  Frames(3, 0.5);
  EXPECT_NEAR(BgmSource("bgm_main").Volume(), 0.8f, 1e-5f);
  Frames(1, 0.5);
  EXPECT_NEAR(BgmSource("bgm_main").Volume(), 0.8f, 1e-5f);
}

TEST_F(SoundManagerTest, StopFadesOnceAndItsOwnTimeEvenWhileStillCurrent) {
  SoundManager::LoadBGM("bgm_main", "wav");
  SoundManager::PlayBGM("bgm_main");
  Frames(1);
  SoundManager::StopBGM(1.0f);
  Frames(5);  // half the fade: the BGM is current and fading, advanced once per frame
  // Five frames of 0.1 s are half of the 1 s fade, hence 0.5. Advancing the entry twice per frame,
  // once as current and once as fading, would already have brought it to 0.
  EXPECT_NEAR(BgmSource("bgm_main").Volume(), 0.5f, 1e-5f);
  EXPECT_TRUE(SoundManager::IsPlayBGM("bgm_main")) << "current until another BGM plays";
  Frames(5);
  EXPECT_FALSE(BgmSource("bgm_main").IsPlaying());
  EXPECT_TRUE(manager->BgmList().front()->IsStateNone());
}

TEST_F(SoundManagerTest, StopWithoutFadeAndSecondStopDeletes) {
  SoundManager::LoadBGM("bgm_main", "wav");
  SoundManager::PlayBGM("bgm_main");
  Frames(1);
  SoundManager::StopBGM(0.0f);
  Frames(1);
  EXPECT_TRUE(manager->BgmList().front()->IsStateNone());

  SoundManager::PlayBGM("bgm_main");
  Frames(1);
  SoundManager::StopBGM(1.0f);
  // The weak reference turns false when the object is destroyed, so it can be tested after the
  // second stop. That stop acts without waiting for a frame, and the entry stays in the list with
  // an empty name.
  engine::Ref<engine::SceneObject> object(manager->BgmList().front()->SoundObj());
  SoundManager::StopBGM(1.0f);
  EXPECT_FALSE(object) << "the second stop deletes what the first was fading";
  EXPECT_EQ(manager->BgmList().front()->MusicName(), "");
  EXPECT_FALSE(manager->IsExistBGM("bgm_main"));
}

TEST_F(SoundManagerTest, MusicVolumeReachesTheSourceAtTheNextUpdate) {
  SoundManager::LoadBGM("bgm_main", "wav");
  SoundManager::PlayBGM("bgm_main");
  Frames(1);
  SoundManager::SetVolumeBGM(0.5f);
  EXPECT_FLOAT_EQ(BgmSource("bgm_main").Volume(), 1.0f);
  Frames(1);
  EXPECT_FLOAT_EQ(BgmSource("bgm_main").Volume(), 0.5f);
}

}  // namespace
