/*
 * Runs the fade coroutines of SceneUtility frame by frame against a small scene and checks the
 * colour of one image. The fixture builds what the fades look up: a settings object, and a
 * FadeView with an image below it. Tests start a task on the runtime and step it in frames of 0.05
 * s, so durations turn into frame counts.
 */
#include <gtest/gtest.h>

#include "engine/core/Find.h"
#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Image.h"
#include "game/core/SerializeGameDef.h"
#include "game/scene/SceneUtility.h"

namespace {

class SceneUtilityTest : public ::testing::Test {
 protected:
  SceneUtilityTest() {
    runtime.RegisterScene("Main", [](engine::Scene&) { return true; });
    runtime.LoadSceneNow("Main");
    settings = engine::CreateObject("Settings").AddComponent<SerializeGameDef>();
    auto& view = engine::CreateObject("FadeView");
    image = engine::CreateObject("FadeImage", &view).AddComponent<engine::Image>();
    image->color = engine::Color(0.1f, 0.2f, 0.3f, 1.0f);
  }
  // Runs frames of 0.05 s until the task ends; returns the frame count.
  int RunToEnd(engine::Task task) {
    // The limit of 1000 frames, 50 s of game time, ends the loop for a task that never finishes.
    engine::TaskHandle handle = runtime.AppTasks().Start(task);
    int frames = 0;
    while (handle.IsRunning() && frames < 1000) {
      runtime.RunFrame(0.05);
      ++frames;
    }
    return frames;
  }
  engine::Runtime runtime;
  SerializeGameDef* settings = nullptr;
  engine::Image* image = nullptr;
};

TEST_F(SceneUtilityTest, NegativeTimeReadsTheConfiguredFadeTimeWhenTheFadeRuns) {
  engine::Task fade = SceneUtility::FadeInEffectorCoroutine(-1);
  SerializeGameDef::Values values;
  values.screenFadeTime = 0.5f;  // changed after the task was created
  settings->SetValues(values);
  // 0.5 s in steps of 0.05 s is 10 frames; a time read when the task was created would miss the
  // new value.
  const int frames = RunToEnd(fade);
  EXPECT_EQ(frames, 10);
  EXPECT_FLOAT_EQ(image->color.a, 0.0f);
  EXPECT_FLOAT_EQ(image->color.r, 0.1f) << "only alpha changes";
}

TEST_F(SceneUtilityTest, FadeStartsFromTheCurrentAlphaAndIsLinear) {
  image->color.a = 0.0f;
  // From alpha 0 over 0.2 s each step adds 0.05 / 0.2 = 0.25.
  engine::TaskHandle handle = runtime.AppTasks().Start(SceneUtility::FadeOutEffectorCoroutine(0.2f));
  runtime.RunFrame(0.05);
  EXPECT_NEAR(image->color.a, 0.25f, 1e-5f);
  runtime.RunFrame(0.05);
  EXPECT_NEAR(image->color.a, 0.5f, 1e-5f);
  while (handle.IsRunning()) runtime.RunFrame(0.05);
  EXPECT_FLOAT_EQ(image->color.a, 1.0f);
}

TEST_F(SceneUtilityTest, ZeroTimeClearsAtOnce) {
  EXPECT_EQ(RunToEnd(SceneUtility::FadeInEffectorCoroutine(0)), 1);
  EXPECT_FLOAT_EQ(image->color.a, 0.0f);
}

TEST_F(SceneUtilityTest, WithoutAFadeViewTheFadeEndsAtOnce) {
  // With nothing to fade the task is done inside Start, without the one frame that a zero time
  // still takes.
  engine::Destroy(engine::FindObject("FadeView"));
  engine::TaskHandle handle = runtime.AppTasks().Start(SceneUtility::FadeOutEffectorCoroutine(1.0f));
  EXPECT_TRUE(handle.IsDone());
}

}  // namespace
