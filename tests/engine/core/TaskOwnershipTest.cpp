/*
 * Checks how long a coroutine task keeps running after something happens to its owner. The tests
 * start the same endless frame-counting task through a component or the application runner, then
 * disable, deactivate, destroy or unload the owner and run more frames. The counter tells the
 * outcome: it grows by one at the start and by one for each frame in which the task is resumed, so
 * a frozen value means the task was stopped.
 */
#include <gmock/gmock.h>

#include "CoreFixture.h"
#include "engine/platform/Log.h"
#include "engine/task/Waits.h"

namespace {

class TaskOwnershipTest : public CoreFixture {
 protected:
  // Counts frames until stopped.
  static engine::Task CountFrames(int* counter) {
    // The loop has no exit, so the task ends only when something stops it from outside. The
    // coroutine keeps the raw pointer across its waits, so the counter must outlive the last
    // resume.
    for (;;) {
      ++*counter;
      co_await engine::NextFrame();
    }
  }
};

TEST_F(TaskOwnershipTest, StartRunsToFirstWaitAtOnce) {
  auto* owner = Make("Owner").AddComponent<engine::Component>();
  int count = 0;
  engine::TaskHandle handle = owner->StartTask(CountFrames(&count));
  // No frame has run yet, so this 1 comes from StartTask itself running the body up to its first
  // wait.
  EXPECT_EQ(count, 1);
  EXPECT_TRUE(handle.IsRunning());
  Frame();
  EXPECT_EQ(count, 2);
}

TEST_F(TaskOwnershipTest, StartingOnAnInactiveObjectIsRefusedWithAnError) {
  auto& hidden = Make("Hidden");
  auto* owner = hidden.AddComponent<engine::Component>();
  hidden.SetActive(false);
  // The recorder has to exist before StartTask, which logs the refusal while it runs.
  engine::LogRecorder recorder;
  int count = 0;
  engine::TaskHandle handle = owner->StartTask(CountFrames(&count));
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(handle.IsDone());
  EXPECT_TRUE(recorder.Contains(engine::LogLevel::Error, "Hidden"));
}

TEST_F(TaskOwnershipTest, DeactivationOrDestructionStopsTheObjectsTasks) {
  struct Case {
    const char* what;
    void (*end)(engine::SceneObject&);
  };
  const Case cases[] = {
      {"deactivate self", [](engine::SceneObject& o) { o.SetActive(false); }},
      {"deactivate parent", [](engine::SceneObject& o) { o.Parent()->SetActive(false); }},
      {"destroy", [](engine::SceneObject& o) { engine::Destroy(o); }},
      {"destroy parent", [](engine::SceneObject& o) { engine::Destroy(*o.Parent()); }},
  };
  for (const Case& c : cases) {
    auto& parent = Make("Parent");
    auto& object = Make("Object", &parent);
    auto* owner = object.AddComponent<engine::Component>();
    int count = 0;
    engine::TaskHandle handle = owner->StartTask(CountFrames(&count));
    Frame();
    c.end(object);
    // Checked before another frame runs, because the task must be stopped within the call itself,
    // for destruction as well as for deactivation.
    EXPECT_TRUE(handle.IsDone()) << c.what;
    Frame();
    Frame();
    // One count came from the start and one from the first frame. A task that was still alive
    // would have reached 4 after the two extra frames.
    EXPECT_EQ(count, 2) << c.what;
  }
}

TEST_F(TaskOwnershipTest, DisablingTheComponentDoesNotStopItsTasks) {
  auto* owner = Make("Owner").AddComponent<engine::Component>();
  int count = 0;
  // The returned handle is dropped here and the count still reaches 2, so a task does not depend
  // on its handle being kept.
  owner->StartTask(CountFrames(&count));
  owner->SetEnabled(false);
  Frame();
  EXPECT_EQ(count, 2);
}

TEST_F(TaskOwnershipTest, ApplicationRunnerSurvivesSceneUnload) {
  runtime.RegisterScene("Level", [](engine::Scene&) { return true; });
  engine::SceneHandle level = runtime.LoadSceneAsync("Level");
  // The load is asynchronous and needs a frame before the handle can be dereferenced below.
  Frame();
  // Owner is made after this switch so that it belongs to Level and goes away with it.
  runtime.SetActiveScene(*level);
  auto* owner = Make("Owner").AddComponent<engine::Component>();
  int sceneCount = 0, appCount = 0;
  owner->StartTask(CountFrames(&sceneCount));
  runtime.AppTasks().Start(CountFrames(&appCount));
  runtime.UnloadSceneAsync("Level");
  Frame();
  Frame();
  EXPECT_EQ(sceneCount, 1) << "the scene's task stopped with its scene";
  // One count from the start plus one for each of the two frames, the unload notwithstanding.
  EXPECT_EQ(appCount, 3);
}

}  // namespace
