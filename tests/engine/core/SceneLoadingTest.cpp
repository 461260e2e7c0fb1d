/*
 * Tests loading and unloading of scenes while the runtime runs. Both are requests: the call
 * returns at once, and the work is done at the start of a later frame, before that frame's hooks.
 * The fixture registers a second scene, "Level", whose builder logs its run and creates one probed
 * object, so the log shows when building happens. "Main" from the base fixture stays the active
 * scene until a test changes that.
 */
#include <gmock/gmock.h>

#include "CoreFixture.h"
#include "engine/platform/Log.h"

using ::testing::ElementsAre;

namespace {

class SceneLoadingTest : public CoreFixture {
 protected:
  SceneLoadingTest() {
    // Runs during the load, not at registration. The object it creates goes to the scene being
    // built, even though "Main" is the active one.
    runtime.RegisterScene("Level", [this](engine::Scene& scene) {
      log.Add("build " + scene.Name());
      AddProbe(engine::CreateObject("LevelRoot"), "level");
      return true;
    });
  }
};

TEST_F(SceneLoadingTest, LoadCompletesAtTheStartOfALaterFrame) {
  engine::SceneHandle level = runtime.LoadSceneAsync("Level");
  ASSERT_TRUE(level);
  EXPECT_EQ(level->GetState(), engine::Scene::State::Loading);
  EXPECT_FALSE(level->IsLoaded());
  EXPECT_TRUE(runtime.GetSceneByName("Level")) << "a loading scene can be looked up";
  EXPECT_TRUE(log.events.empty());

  Frame();
  EXPECT_TRUE(level->IsLoaded());
  // Built, creation hooks ran, then the frame's own hooks.
  EXPECT_THAT(log.events, ElementsAre("build Level", "level.Awake", "level.OnEnable", "level.Start",
                                      "level.FixedUpdate", "level.Update", "level.LateUpdate"));
  EXPECT_EQ(engine::FindObject("LevelRoot")->GetScene(), level.Get());
}

TEST_F(SceneLoadingTest, UnloadCompletesInALaterFrameAndDestroysObjects) {
  runtime.LoadSceneAsync("Level");
  Frame();
  engine::Ref<engine::SceneObject> root(engine::FindObject("LevelRoot"));
  log.Clear();
  ASSERT_TRUE(runtime.UnloadSceneAsync("Level"));
  // A requested unload changes nothing yet: the scene and its objects can be used for the rest of
  // the current frame.
  EXPECT_TRUE(runtime.GetSceneByName("Level")) << "still there until the next frame";
  EXPECT_TRUE(root);
  Frame();
  EXPECT_FALSE(runtime.GetSceneByName("Level"));
  EXPECT_FALSE(root);
  EXPECT_THAT(log.events, ElementsAre("level.OnDisable", "level.OnDestroy"));
  // The scene is gone by now, so a second request is turned down.
  EXPECT_FALSE(runtime.UnloadSceneAsync("Level"));
}

TEST_F(SceneLoadingTest, LoadBegunDuringAFrameCompletesNextFrame) {
  struct Loader : engine::Component {
    bool done = false;
    void Update() override {
      // Update runs after the point in the frame where loads complete, so this request has to wait
      // for the next frame.
      if (!done) engine::Runtime::Current().LoadSceneAsync("Level");
      done = true;
    }
  };
  Make("Loader").AddComponent<Loader>();
  Frame();
  EXPECT_FALSE(runtime.GetSceneByName("Level")->IsLoaded());
  Frame();
  EXPECT_TRUE(runtime.GetSceneByName("Level")->IsLoaded());
}

TEST_F(SceneLoadingTest, NewObjectsGoToTheActiveScene) {
  engine::SceneHandle level = runtime.LoadSceneAsync("Level");
  Frame();
  // Loading a scene does not make it active; that takes the explicit call below.
  EXPECT_EQ(runtime.ActiveScene()->Name(), "Main");
  ASSERT_TRUE(runtime.SetActiveScene(*level));
  EXPECT_EQ(Make("New").GetScene(), level.Get());
}

TEST_F(SceneLoadingTest, UnknownSceneIsAnError) {
  engine::LogRecorder recorder;
  EXPECT_FALSE(runtime.LoadSceneAsync("Nowhere"));
  // Exactly one line is expected, so a second message about the same failure would break this
  // test.
  ASSERT_EQ(recorder.Lines().size(), 1u);
  EXPECT_EQ(recorder.Lines()[0].level, engine::LogLevel::Error);
  EXPECT_THAT(recorder.Lines()[0].text, ::testing::HasSubstr("Nowhere"));
}

TEST_F(SceneLoadingTest, UnloadingTheActiveSceneFallsBackToAnotherLoadedOne) {
  runtime.LoadSceneAsync("Level");
  Frame();
  // "Level" must be loaded before this, as it is the only scene left to take over.
  runtime.UnloadSceneAsync("Main");
  Frame();
  ASSERT_NE(runtime.ActiveScene(), nullptr);
  EXPECT_EQ(runtime.ActiveScene()->Name(), "Level");
}

}  // namespace
