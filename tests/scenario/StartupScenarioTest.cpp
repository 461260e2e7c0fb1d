// The real start-up, from the resident scene's data to a first scene, through the headless
// runner, with the layer scenes replaced by small test scenes (a content override folder).
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "app/AppHost.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/scene/ComponentRegistry.h"
#include "framework/scene/SceneManager.h"
#include "framework/sound/SoundManager.h"
#include "game/data/GameDataUtility.h"
#include "game/scene/SceneUtility.h"

using ::testing::ElementsAre;

namespace {

// Logs its lifecycle as "[TestScene] <scene>.<step>"; its build ends after `buildFrames` frames.
class RecordingSceneController : public Orvane::SceneController {
 public:
  // Can be set from a scene file through `Describe`. At zero the build flow does not wait for a
  // frame at all.
  int buildFrames = 0;
  static void Describe(engine::ComponentType<RecordingSceneController>& type) {
    type.Field("buildFrames", &RecordingSceneController::buildFrames);
  }

 protected:
  void OnAwake() override { Record("OnAwake"); }
  void OnInitialize() override {
    Record("OnInitialize");
    // Both effects are set during initialisation, ahead of the scene's fade-in. The first-start
    // test reads the fade image afterwards to see that this one cleared the screen.
    SetChangeEffectorIn(SceneUtility::FadeInEffectorCoroutine(-1));
    SetChangeEffectorOut(SceneUtility::FadeOutEffectorCoroutine(-1));
  }
  void OnBuild() override {
    Record("OnBuild");
    // `OnBuild` only starts the flow and returns; the build counts as finished when the flow calls
    // `EndBuild`, which may be frames later.
    StartTask(BuildFlow(this, buildFrames));
  }
  void OnActive() override { Record("OnActive"); }
  void OnTerminate() override { Record("OnTerminate"); }
  void OnReset() override { Record("OnReset"); }

 private:
  void Record(const char* step) { engine::Log::Info("[TestScene] {0}.{1}", GetSceneName(), step); }
  // A static coroutine that takes its controller as a parameter: the pointer and the frame count
  // are copied into the coroutine's own frame and so outlast the call. With `frames` at 2 it
  // resumes on two later frames before it ends the build.
  static engine::Task BuildFlow(RecordingSceneController* self, int frames) {
    for (int i = 0; i < frames; ++i) co_await engine::NextFrame();
    // Logged before the call, so that the line comes ahead of anything `EndBuild` sets off.
    self->Record("EndBuild");
    self->EndBuild();
  }
};

// Unlike a fixture that owns its app, this one leaves the host to each test as a local variable,
// so the host is already gone when the destructor releases the game data and removes the folder.
class StartupScenarioTest : public ::testing::Test {
 protected:
  StartupScenarioTest() {
    // Must precede the boot, because the replacement scenes refer to this controller by its
    // registered name.
    engine::ComponentRegistry::Shared().Register<RecordingSceneController>("RecordingSceneController");
    dataDir = std::filesystem::temp_directory_path() /
              ("squadsurge-startup-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dataDir);
    options.headless = true;
    options.quiet = true;
    // This number shows up again in the expected random seed line of the first-start test.
    options.seed = 42;
    options.persistentDir = dataDir.string();
    options.contentDirs = {std::string(SQUADSURGE_SOURCE_DIR) + "/tests/data/startup"};
  }
  ~StartupScenarioTest() override {
    GameDataUtility::ReleaseInstances();
    std::filesystem::remove_all(dataDir);
  }

  // Runs frames until no scene change is going on (bounded).
  void RunUntilSettled(app::AppHost& host) {
    // At 60 frames a second the bound is ten seconds of game time.
    for (int i = 0; i < 600; ++i) {
      host.Frame(1.0 / 60.0);
      // The frame count keeps the wait from ending in the first frames of a start, before the
      // first change may have begun. For later changes the count is long past 2, so there the
      // scene manager's own state decides.
      if (Orvane::SceneManager::IsInitialized() && !Orvane::SceneManager::IsDoingSceneChange() &&
          host.Runtime().Clock().frame > 2) {
        return;
      }
    }
    FAIL() << "the scene change did not end";
  }

  static std::vector<std::string> Infos(const engine::LogRecorder& recorder, const char* prefix) {
    std::vector<std::string> lines;
    for (const auto& text : recorder.Texts(engine::LogLevel::Info)) {
      // Matches the prefix at position 0 only, so a line that merely mentions it further on is
      // left out. Order is therefore checked within one prefix, not between different ones.
      if (text.rfind(prefix, 0) == 0) lines.push_back(text);
    }
    return lines;
  }

  std::filesystem::path dataDir;
  app::Options options;
};

TEST_F(StartupScenarioTest, FirstStartGoesThroughTheWholeSequenceToPreload) {
  // The same sequence whether or not the process has started the app before.
  for (const char* start : {"one app start", "the next app start in the same process"}) {
    SCOPED_TRACE(start);
    // Together with the release below, this gives the second pass neither saved files nor game
    // data in memory.
    std::filesystem::remove_all(dataDir);
    GameDataUtility::ReleaseInstances();  // what a new process starts without
    // Created before the host so that it hears the boot's first lines, and anew in each pass so
    // that the lists do not add up.
    engine::LogRecorder recorder;
    app::AppHost host(options, app::AppHost::Mode::Headless);
    ASSERT_TRUE(host.Boot()) << host.BootError();
    RunUntilSettled(host);

    // The whole list must match, so a missing, additional or reordered line fails the test.
    EXPECT_THAT(Infos(recorder, "[GameWorld]"),
                ElementsAre("[GameWorld] FastSetup", "[GameWorld] Setup begin",
                            "[GameWorld] MainGame シーンで初回起動します", "[GameWorld] Initialize Random Seed : 42",
                            "[GameWorld] Setup end"));
    EXPECT_THAT(Infos(recorder, "[SceneManager]"),
                ElementsAre("[SceneManager] Preload シーンへ切り替えます", "[SceneManager] 新規シーンの追加開始",
                            "[SceneManager] Preload シーン追加", "[SceneManager] 新規シーンの追加終了",
                            "[SceneManager] シーン初期化(OnInitialize)",
                            "[SceneManager] 未初期化シーンの初期化開始(OnInitialize)",
                            "[SceneManager] 未構築シーンの構築開始(OnBuild)", "[SceneManager] シーンのアクティブ化開始",
                            "[SceneManager] NextシーンのIN演出開始", "[SceneManager] NextシーンのIN演出終了",
                            "[SceneManager] シーン切り替え done"));
    EXPECT_TRUE(recorder.Contains(engine::LogLevel::Warning, "[GDDBuilder] 別の処理が実行中にBuildが実行されました"))
        << "a first start writes the defaults while the build is asked for";
    // The folder was removed at the top of the pass, so the file can only come from this start.
    EXPECT_TRUE(std::filesystem::exists(dataDir / "Save" / "user_data.json"));
    // The configured first scene is remembered as MainGame although the active scene is Preload,
    // which comes before it.
    EXPECT_EQ(GameDataUtility::GetTempGameData().firstSceneName, "MainGame");
    EXPECT_EQ(host.Runtime().ActiveScene()->Name(), "Preload");
    EXPECT_NEAR(SceneUtility::GetFadeImage()->color.a, 0.0f, 1e-6f) << "the fade-in cleared the screen";
  }
}

TEST_F(StartupScenarioTest, ChangeThenReloadTakesControllersThroughTheirLifecycle) {
  app::AppHost host(options, app::AppHost::Mode::Headless);
  ASSERT_TRUE(host.Boot());
  RunUntilSettled(host);
  // Created only after the first start has settled, so the list below opens with Preload being
  // terminated and not with its build.
  engine::LogRecorder recorder;
  ASSERT_TRUE(Orvane::SceneManager::ChangeScene("MainGame"));
  // The call above only sets the change going; frames have to run until it is over before the
  // reload can be asked for.
  RunUntilSettled(host);
  ASSERT_TRUE(Orvane::SceneManager::ReloadScene());
  RunUntilSettled(host);
  // The reload terminates the MainGame controller and then runs the full sequence from `OnAwake`
  // again, just as the change did.
  EXPECT_THAT(Infos(recorder, "[TestScene]"),
              ElementsAre("[TestScene] Preload.OnTerminate", "[TestScene] MainGame.OnAwake",
                          "[TestScene] MainGame.OnInitialize", "[TestScene] MainGame.OnBuild",
                          "[TestScene] MainGame.EndBuild", "[TestScene] MainGame.OnActive",
                          "[TestScene] MainGame.OnTerminate", "[TestScene] MainGame.OnAwake",
                          "[TestScene] MainGame.OnInitialize", "[TestScene] MainGame.OnBuild",
                          "[TestScene] MainGame.EndBuild", "[TestScene] MainGame.OnActive"))
      << "Reset is never called on a reload";
  EXPECT_FALSE(host.Runtime().GetSceneByName("Preload"));
}

TEST_F(StartupScenarioTest, SavedSoundOffSetsBothVolumesToZeroBeforePreload) {
  // The save has to be in place before the boot, as the test is about what the start-up makes of
  // stored settings.
  std::filesystem::create_directories(dataDir / "Save");
  std::ofstream(dataDir / "Save" / "user_data.json")
      << R"({"consentPrivacyPolicyVersion": 1, "isTrackingEnable": true, "isDoNotSellMyInformation": false,
             "isSoundEnable": false, "isVibrationEnable": true, "country": "US"})";
  app::AppHost host(options, app::AppHost::Mode::Headless);
  ASSERT_TRUE(host.Boot());
  RunUntilSettled(host);
  // One saved switch governs both volumes, so music and effects are checked separately.
  EXPECT_FLOAT_EQ(Orvane::SoundManager::Instance()->VolumeBGM(), 0.0f);
  EXPECT_FLOAT_EQ(Orvane::SoundManager::Instance()->VolumeSE(), 0.0f);
}

}  // namespace
