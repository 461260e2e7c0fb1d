#include <gtest/gtest.h>

#include "engine/core/Find.h"
#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "framework/debug/DebugOnlyObject.h"
#include "framework/debug/DebugWindowManager.h"

namespace {

class DebugOnlyTest : public ::testing::Test {
 protected:
  DebugOnlyTest() {
    runtime.RegisterScene("Main", [](engine::Scene&) { return true; });
    runtime.RegisterScene("Debug", [](engine::Scene&) {
      auto& manager = engine::CreateObject("DebugWindowManager");
      manager.AddComponent<Orvane::DebugWindowManager>();
      engine::CreateObject("Window", &manager).AddComponent<Orvane::UserDebugWindow>();
      return true;
    });
    runtime.LoadSceneNow("Main");
  }
  engine::Runtime runtime;
};

TEST_F(DebugOnlyTest, MarkedObjectsRemoveThemselvesWhenCreated) {
  auto& parent = engine::CreateObject("Tools");
  engine::Ref<engine::SceneObject> child(engine::CreateObject("Child", &parent));
  parent.AddComponent<Orvane::DebugOnlyObject>();
  EXPECT_FALSE(child);
  EXPECT_EQ(engine::FindObject("Tools"), nullptr);

  auto& window = engine::CreateObject("Window");
  window.AddComponent<Orvane::AdsDebugWindow>();
  EXPECT_FALSE(window.IsLive());
}

TEST_F(DebugOnlyTest, InactiveMarkedObjectGoesAtFirstActivation) {
  auto& hidden = engine::CreateObject("Hidden");
  hidden.SetActive(false);
  hidden.AddComponent<Orvane::DebugOnlyObject>();
  runtime.RunFrame(0.02);
  EXPECT_TRUE(hidden.IsLive());
  engine::Ref<engine::SceneObject> handle(hidden);
  hidden.SetActive(true);
  EXPECT_FALSE(handle);
}

TEST_F(DebugOnlyTest, NoDebugWindowManagerRemainsAfterItsSceneLoads) {
  runtime.LoadSceneAsync("Debug");
  runtime.RunFrame(0.02);
  EXPECT_TRUE(runtime.GetSceneByName("Debug")->IsLoaded());
  EXPECT_EQ(engine::FindObjectOfType<Orvane::DebugWindowManager>(true), nullptr);
  EXPECT_EQ(engine::FindObject("DebugWindowManager"), nullptr);
}

}  // namespace
