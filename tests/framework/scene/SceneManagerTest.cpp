/*
 * Runs scene changes on an engine runtime and checks the order in which controller hooks, effects
 * and log lines appear. A resident scene creates the manager; changes then load and unload layer
 * scenes, each holding a RecordingController that writes to a shared event log. A change plays the
 * exit effects, terminates and removes layers the target does not share, loads and initializes the
 * new ones, waits for their builds, activates the layers and plays the enter effects. Frames are
 * stepped by hand until the change reports its end.
 */
#include <gmock/gmock.h>

#include <algorithm>

#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Log.h"
#include "engine/task/Waits.h"
#include "framework/scene/SceneManager.h"
#include "support/Probe.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// A scene controller that records its lifecycle; its build ends after `buildFrames` frames and
// its effects take `effectFrames` frames.
class RecordingController : public Orvane::SceneController {
 public:
  RecordingController(testsupport::EventLog& log, int buildFrames, int effectFrames)
      : m_log(&log), m_buildFrames(buildFrames), m_effectFrames(effectFrames) {}

 protected:
  void OnAwake() override { Record("OnAwake"); }
  void OnInitialize() override {
    Record("OnInitialize");
    // Creating the tasks does not start them: "In begin" is logged after OnActive in the sequences
    // below. A task runs through once, so a layer kept across changes has no second enter effect.
    SetChangeEffectorIn(Effect(m_log, Tag("In"), m_effectFrames));
    SetChangeEffectorOut(Effect(m_log, Tag("Out"), m_effectFrames));
  }
  void OnBuild() override {
    Record("OnBuild");
    if (m_buildFrames == 0) {
      // Ends the build inside OnBuild and logs nothing, so scenes without build frames show no
      // EndBuild entry.
      EndBuild();
    } else {
      StartTask(BuildFlow(this, m_buildFrames));
    }
  }
  void OnActive() override { Record("OnActive"); }
  void OnTerminate() override { Record("OnTerminate"); }
  void OnReset() override { Record("OnReset"); }

 private:
  std::string Tag(const char* what) const { return GetSceneName() + "." + what; }
  void Record(const char* what) { m_log->Add(GetSceneName() + "." + what); }
  // Takes its arguments by value: the name comes from a temporary, and the coroutine needs its own
  // copy because its body runs after OnInitialize has returned.
  static engine::Task Effect(testsupport::EventLog* log, std::string name, int frames) {
    log->Add(name + " begin");
    for (int i = 0; i < frames; ++i) co_await engine::NextFrame();
    log->Add(name + " end");
  }
  static engine::Task BuildFlow(RecordingController* self, int frames) {
    for (int i = 0; i < frames; ++i) co_await engine::NextFrame();
    // Logged before the call, so the entry stands ahead of whatever EndBuild sets off.
    self->m_log->Add(self->GetSceneName() + ".EndBuild");
    self->EndBuild();
  }
  testsupport::EventLog* m_log;
  int m_buildFrames;
  int m_effectFrames;
};

class SceneManagerTest : public ::testing::Test {
 protected:
  SceneManagerTest() {
    // Preload and MainGame list no layers and load the scene named like their key. "Both" is not a
    // scene itself; it stands for MainGame plus Overlay and so shares a layer with the MainGame
    // configuration.
    configs = {std::make_shared<Orvane::SceneConfig>("Preload"), std::make_shared<Orvane::SceneConfig>("MainGame"),
               std::make_shared<Orvane::SceneConfig>(
                   "Both", std::make_shared<std::vector<std::string>>(std::vector<std::string>{"MainGame", "Overlay"}))};
    runtime.RegisterScene("GameWorld", [](engine::Scene&) {
      engine::CreateObject("SceneManager").AddComponent<Orvane::SceneManager>();
      return true;
    });
    for (const char* name : {"Preload", "MainGame", "Overlay"}) {
      runtime.RegisterScene(name, [this, name](engine::Scene&) {
        // MainGame takes 3 frames to build and the others end at once, so both ways of ending a
        // build are exercised; effects take 2 frames.
        engine::CreateObject(std::string(name) + "Controller")
            .AddComponent<RecordingController>(log, std::string(name) == "MainGame" ? 3 : 0, 2);
        return true;
      });
    }
    runtime.LoadSceneNow("GameWorld");
    // Comes after GameWorld is loaded, because that scene creates the manager.
    Orvane::SceneManager::Initialize(configs);
  }

  void RunFrames(int count) {
    for (int i = 0; i < count; ++i) runtime.RunFrame(0.02);
  }
  void RunUntilChangeEnds() {
    // The limit of 200 frames turns a change that never ends into a failed assertion instead of an
    // endless loop.
    for (int i = 0; i < 200 && Orvane::SceneManager::IsDoingSceneChange(); ++i) runtime.RunFrame(0.02);
    ASSERT_FALSE(Orvane::SceneManager::IsDoingSceneChange());
  }
  std::vector<std::string> LogTexts(const engine::LogRecorder& recorder) {
    std::vector<std::string> texts;
    for (const auto& line : recorder.Lines()) texts.push_back(line.text);
    return texts;
  }

  // Declared before the runtime and so destroyed after it, because the controllers keep a pointer
  // to it.
  testsupport::EventLog log;
  engine::Runtime runtime;
  Orvane::SceneConfigList configs;
};

TEST_F(SceneManagerTest, FirstChangeLogsTheLoadPhaseOnly) {
  engine::LogRecorder recorder;
  ASSERT_TRUE(Orvane::SceneManager::ChangeScene("Preload"));
  RunUntilChangeEnds();
  // There is no previous scene, so the list holds no exit effect or removal lines. Log levels are
  // not filtered, so an unexpected warning would fail here too.
  EXPECT_THAT(LogTexts(recorder),
              ElementsAre("[SceneManager] Preload シーンへ切り替えます", "[SceneManager] 新規シーンの追加開始",
                          "[SceneManager] Preload シーン追加", "[SceneManager] 新規シーンの追加終了",
                          "[SceneManager] シーン初期化(OnInitialize)",
                          "[SceneManager] 未初期化シーンの初期化開始(OnInitialize)",
                          "[SceneManager] 未構築シーンの構築開始(OnBuild)", "[SceneManager] シーンのアクティブ化開始",
                          "[SceneManager] NextシーンのIN演出開始", "[SceneManager] NextシーンのIN演出終了",
                          "[SceneManager] シーン切り替え done"));
  EXPECT_THAT(log.events, ElementsAre("Preload.OnAwake", "Preload.OnInitialize", "Preload.OnBuild", "Preload.OnActive",
                                      "Preload.In begin", "Preload.In end"));
  EXPECT_EQ(runtime.ActiveScene()->Name(), "Preload");
}

TEST_F(SceneManagerTest, ChangeBetweenTwoSingleSceneConfigurations) {
  Orvane::SceneManager::ChangeScene("Preload");
  RunUntilChangeEnds();
  log.Clear();
  engine::LogRecorder recorder;
  ASSERT_TRUE(Orvane::SceneManager::ChangeScene("MainGame"));
  RunUntilChangeEnds();
  // Preload is terminated before MainGame awakes. MainGame.EndBuild lies between OnBuild and
  // OnActive because activation waits for the 3 build frames.
  EXPECT_THAT(log.events, ElementsAre("Preload.Out begin", "Preload.Out end", "Preload.OnTerminate", "MainGame.OnAwake",
                                      "MainGame.OnInitialize", "MainGame.OnBuild", "MainGame.EndBuild",
                                      "MainGame.OnActive", "MainGame.In begin", "MainGame.In end"));
  EXPECT_FALSE(runtime.GetSceneByName("Preload"));
  EXPECT_EQ(runtime.ActiveScene()->Name(), "MainGame");
  const auto texts = LogTexts(recorder);
  EXPECT_THAT(std::vector<std::string>(texts.begin(), texts.begin() + 6),
              ElementsAre("[SceneManager] MainGame シーンへ切り替えます", "[SceneManager] PrevシーンのOUT演出開始",
                          "[SceneManager] PrevシーンのOUT演出終了", "[SceneManager] Prevシーンの削除開始",
                          "[SceneManager] Preload シーン削除", "[SceneManager] Prevシーンの削除終了"));
}

TEST_F(SceneManagerTest, ReloadGivesAFreshControllerAndNeverResets) {
  Orvane::SceneManager::ChangeScene("MainGame");
  RunUntilChangeEnds();
  // The Ref goes false when this controller is destroyed, which shows that the reload made a new
  // one rather than reusing it.
  engine::Ref<Orvane::SceneController> old(Orvane::SceneManager::Instance()->SearchSceneController("MainGame"));
  log.Clear();
  engine::LogRecorder recorder;
  ASSERT_TRUE(Orvane::SceneManager::ReloadScene());
  RunUntilChangeEnds();
  EXPECT_FALSE(old);
  EXPECT_THAT(log.events, ElementsAre("MainGame.Out begin", "MainGame.Out end", "MainGame.OnTerminate",
                                      "MainGame.OnAwake", "MainGame.OnInitialize", "MainGame.OnBuild",
                                      "MainGame.EndBuild", "MainGame.OnActive", "MainGame.In begin", "MainGame.In end"));
  EXPECT_FALSE(recorder.Contains(engine::LogLevel::Info, "シーンへ切り替えます")) << "a reload logs no target";
}

TEST_F(SceneManagerTest, RefusalsAreFinal) {
  engine::LogRecorder recorder;
  EXPECT_FALSE(Orvane::SceneManager::ReloadScene());
  EXPECT_TRUE(recorder.Contains(engine::LogLevel::Warning, "シーンが存在していない状態でリロードされようとしています"));

  int begins = 0;
  Orvane::SceneManager::Instance()->OnBeginChangeSceneListener += [&] { ++begins; };
  // Keys are case-sensitive, and an unknown one is refused before the begin listeners run.
  EXPECT_FALSE(Orvane::SceneManager::ChangeScene("mainGame"));
  EXPECT_TRUE(recorder.Contains(engine::LogLevel::Info, "[SceneManager] SceneConfigが取得出来ませんでした sceneKeyName:mainGame "));
  EXPECT_EQ(begins, 0);

  ASSERT_TRUE(Orvane::SceneManager::ChangeScene("Preload"));
  recorder.Clear();
  // No frame has run since the accepted change, so it is still under way. The begin count of 1
  // below shows that the event fires inside ChangeScene and that refused calls do not raise it.
  EXPECT_FALSE(Orvane::SceneManager::ChangeScene("MainGame"));
  EXPECT_THAT(recorder.Texts(engine::LogLevel::Warning),
              ElementsAre("[SceneManager] シーン切り替え中にシーン切り替えが呼ばれました sceneKeyName:MainGame "));
  EXPECT_FALSE(Orvane::SceneManager::ReloadScene());
  EXPECT_EQ(recorder.Count(), 1u) << "a reload during a change is refused silently";
  EXPECT_EQ(begins, 1);
}

TEST_F(SceneManagerTest, ChangeToTheActiveKeyEndsAtOnce) {
  Orvane::SceneManager::ChangeScene("Preload");
  RunUntilChangeEnds();
  int begins = 0, ends = 0;
  auto* manager = Orvane::SceneManager::Instance();
  manager->OnBeginChangeSceneListener += [&] { ++begins; };
  manager->OnEndChangeSceneListener += [&] { ++ends; };
  log.Clear();
  // Accepted, yet already over on return: both listeners fire within the call, so code waiting for
  // the end must subscribe beforehand.
  ASSERT_TRUE(Orvane::SceneManager::ChangeScene("Preload"));
  EXPECT_FALSE(Orvane::SceneManager::IsDoingSceneChange());
  EXPECT_EQ(begins, 1);
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(log.events.empty());
}

TEST_F(SceneManagerTest, SharedLayerStaysLoadedAndIsResetNotRebuilt) {
  Orvane::SceneManager::ChangeScene("MainGame");
  RunUntilChangeEnds();
  log.Clear();
  Orvane::SceneManager::ChangeScene("Both");
  RunUntilChangeEnds();
  // MainGame is in both configurations, so OnReset takes the place of terminate, awake, initialize
  // and build for it. Its exit effect still plays, and it is activated again along with Overlay.
  EXPECT_THAT(log.events, ElementsAre("MainGame.Out begin", "MainGame.Out end", "MainGame.OnReset", "Overlay.OnAwake",
                                      "Overlay.OnInitialize", "Overlay.OnBuild", "MainGame.OnActive",
                                      "Overlay.OnActive", "Overlay.In begin", "Overlay.In end"))
      << "MainGame's enter effect already ran, so it completes at once";
  ASSERT_TRUE(Orvane::SceneManager::Instance()->GetActiveSceneControllers().has_value());
  EXPECT_EQ(Orvane::SceneManager::Instance()->GetActiveSceneControllers()->size(), 2u);
}

TEST_F(SceneManagerTest, ControllersBeforeTheFirstChangeAreUnset) {
  // The optional has no value before the first change, which is different from holding an empty
  // list.
  EXPECT_FALSE(Orvane::SceneManager::Instance()->GetActiveSceneControllers().has_value());
  EXPECT_EQ(Orvane::SceneManager::Instance()->SearchActiveParentSceneController(), nullptr);
}

// A process launched in a layer scene opens it before the resident scene and its manager exist;
// a change to a configuration naming it takes that scene on, controller and all, rather than
// loading a second copy whose controller would never be the one found.
TEST(SceneManagerLaunchTest, AChangeTakesOnTheLayerSceneTheProcessWasLaunchedWith) {
  testsupport::EventLog log;
  engine::Runtime runtime;
  Orvane::SceneConfigList configs = {std::make_shared<Orvane::SceneConfig>("Preload"),
                                     std::make_shared<Orvane::SceneConfig>("MainGame")};
  runtime.RegisterScene("GameWorld", [](engine::Scene&) {
    engine::CreateObject("SceneManager").AddComponent<Orvane::SceneManager>();
    return true;
  });
  for (const char* name : {"Preload", "MainGame"}) {
    runtime.RegisterScene(name, [&log, name](engine::Scene&) {
      engine::CreateObject(std::string(name) + "Controller").AddComponent<RecordingController>(log, 1, 1);
      return true;
    });
  }
  runtime.LoadSceneNow("MainGame");
  runtime.LoadSceneAsync("GameWorld");
  // The asynchronous load of GameWorld completes in this frame, and the manager it creates is
  // needed by the calls that follow.
  runtime.RunFrame(0.02);
  ASSERT_TRUE(Orvane::SceneManager::Instance());
  Orvane::SceneManager::Initialize(configs);
  const auto runChange = [&](const char* key) {
    ASSERT_TRUE(Orvane::SceneManager::ChangeScene(key));
    for (int i = 0; i < 200 && Orvane::SceneManager::IsDoingSceneChange(); ++i) runtime.RunFrame(0.02);
    ASSERT_FALSE(Orvane::SceneManager::IsDoingSceneChange()) << "the change to " << key << " never ended";
  };
  // Goes to another configuration first. MainGame stays open meanwhile, as its controller is later
  // initialized without a new OnAwake.
  runChange("Preload");
  // Drops the OnAwake logged at launch, so another one in the list below would have to come from a
  // second copy.
  log.Clear();
  runChange("MainGame");

  EXPECT_THAT(log.events, ElementsAre("Preload.Out begin", "Preload.Out end", "Preload.OnTerminate",
                                      "MainGame.OnInitialize", "MainGame.OnBuild", "MainGame.EndBuild",
                                      "MainGame.OnActive", "MainGame.In begin", "MainGame.In end"))
      << "no second MainGame.OnAwake: the open scene was taken on";
  const auto& scenes = runtime.Scenes();
  // Counts the scenes, because a lookup by name would not tell one open copy from two.
  EXPECT_EQ(std::count_if(scenes.begin(), scenes.end(), [](const auto& scene) { return scene->Name() == "MainGame"; }), 1);
  EXPECT_EQ(runtime.ActiveScene()->Name(), "MainGame");
  EXPECT_TRUE(Orvane::SceneManager::ReloadScene()) << "later changes are accepted";
}

}  // namespace
