#include <gmock/gmock.h>

#include "CoreFixture.h"
#include "engine/core/Subsystems.h"
#include "engine/core/Time.h"
#include "engine/task/Waits.h"
#include "engine/tween/Tweens.h"

using ::testing::ElementsAre;

namespace {

struct RecordingPhysics : engine::PhysicsSystem {
  explicit RecordingPhysics(testsupport::EventLog& log) : log(log) {}
  void Simulate(double) override { log.Add("physics.Simulate"); }
  void DispatchEvents() override { log.Add("physics.Dispatch"); }
  testsupport::EventLog& log;
};

struct RecordingInput : engine::InputSystem {
  explicit RecordingInput(testsupport::EventLog& log) : log(log) {}
  void BeginFrame() override { log.Add("input"); }
  testsupport::EventLog& log;
};

struct RecordingRenderer : engine::FrameRenderer {
  explicit RecordingRenderer(testsupport::EventLog& log) : log(log) {}
  void Render() override { log.Add("render"); }
  testsupport::EventLog& log;
};

// Logs "task" every frame from a frame task, and "freed" when its memory goes.
struct Ticker : engine::Component {
  explicit Ticker(testsupport::EventLog& log) : log(&log) {}
  ~Ticker() override { log->Add("freed"); }
  // Static and given the log as an argument, so the coroutine keeps its own copy of the pointer
  // and does not read the component while it runs. It waits first, so nothing is logged when the
  // task is started.
  static engine::Task Loop(testsupport::EventLog* log) {
    for (;;) {
      co_await engine::NextFrame();
      log->Add("task");
    }
  }
  testsupport::EventLog* log;
};

class FrameOrderTest : public CoreFixture {
 protected:
  // The base fixture is built first, so the log and the runtime already exist when the recorders
  // take their reference and are registered.
  FrameOrderTest() : physics(log), input(log), renderer(log) {
    runtime.SetPhysics(&physics);
    runtime.SetInput(&input);
    runtime.SetRenderer(&renderer);
    runtime.AddFrameStartPump([this] { log.Add("pump"); });
    runtime.RegisterScene("Level", [this](engine::Scene&) {
      log.Add("scene.Loaded");
      return true;
    });
  }
  RecordingPhysics physics;
  RecordingInput input;
  RecordingRenderer renderer;
};

TEST_F(FrameOrderTest, OneFrameRunsEveryStageInOrder) {
  auto& object = Make("Object");
  AddProbe(object, "p");
  auto* ticker = object.AddComponent<Ticker>(log);
  ticker->StartTask(Ticker::Loop(&log));
  float value = 0.0f;
  // The tween lasts 0.01 s, shorter than the frame below, so it reaches its end value and
  // completes within that one frame.
  engine::TweenFloat(*ticker, [&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.01f)
      .OnComplete([this] { log.Add("tween.complete"); });
  runtime.LoadSceneAsync("Level");
  // Drops the creation hooks logged so far. The scene load is only requested at this point; its
  // entry appears at the start of the next frame.
  log.Clear();

  Frame(0.04);  // two physics steps
  EXPECT_THAT(log.events,
              ElementsAre("scene.Loaded", "pump", "input", "p.Start", "p.FixedUpdate", "physics.Simulate",
                          "physics.Dispatch", "p.FixedUpdate", "physics.Simulate", "physics.Dispatch",
                          "p.Update", "tween.complete", "task", "p.LateUpdate", "render"));
  EXPECT_FLOAT_EQ(value, 1.0f);
}

TEST_F(FrameOrderTest, DestroyedMemoryGoesAfterRendering) {
  auto& object = Make("Object");
  object.AddComponent<Ticker>(log);
  struct Killer : engine::Component {
    engine::SceneObject* victim = nullptr;
    void Update() override { engine::Destroy(victim); }
  };
  Make("Killer").AddComponent<Killer>()->victim = &object;
  log.Clear();
  // A frame of zero length runs no fixed step, which keeps physics out of the expected list. The
  // object is destroyed during Update, yet "freed" comes after "render".
  Frame(0.0);
  EXPECT_THAT(log.events, ElementsAre("pump", "input", "render", "freed"));
}

TEST_F(FrameOrderTest, FixedStepsFollowAccumulatedTimeWithACap) {
  AddProbe(Make("Object"), "p");
  auto countSteps = [&](double frameSeconds) {
    log.Clear();
    Frame(frameSeconds);
    return std::count(log.events.begin(), log.events.end(), "p.FixedUpdate");
  };
  EXPECT_EQ(countSteps(0.01), 0);
  EXPECT_EQ(countSteps(0.01), 1) << "two half steps make one";
  EXPECT_EQ(countSteps(0.06), 3);
  // One second would be 50 steps of 0.02 s; only the configured maximum runs.
  EXPECT_EQ(countSteps(1.0), runtime.Settings().maxFixedStepsPerFrame) << "a long frame is capped";
  EXPECT_EQ(countSteps(0.02), 1) << "the dropped backlog does not come back";
  runtime.Settings().timeScale = 0.5;
  // 0.04 s at half speed is 0.02 s of game time, one step instead of two.
  EXPECT_EQ(countSteps(0.04), 1) << "steps follow scaled time";
}

TEST_F(FrameOrderTest, DeltaTimeIsTheFixedStepInsidePhysicsSteps) {
  struct Sampler : engine::Component {
    std::vector<float> fixed, frame;
    void FixedUpdate() override { fixed.push_back(engine::Time::DeltaTime()); }
    void Update() override { frame.push_back(engine::Time::DeltaTime()); }
  };
  auto* sampler = Make("S").AddComponent<Sampler>();
  runtime.Settings().timeScale = 2.0;
  // At double speed 0.02 s becomes 0.04 s of game time. That gives two physics steps, each seeing
  // 0.02 s, while Update sees the whole scaled 0.04 s.
  Frame(0.02);
  EXPECT_THAT(sampler->fixed, ElementsAre(0.02f, 0.02f));
  EXPECT_THAT(sampler->frame, ElementsAre(0.04f));
}

}  // namespace
