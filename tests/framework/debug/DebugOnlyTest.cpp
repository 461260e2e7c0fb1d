/*
 * Checks that debug-only objects remove themselves as soon as their creation hook runs, so none is
 * left in a running scene. The tests reach that hook in different ways: by adding a component, by
 * activating a hidden object, by loading a scene and by building from scene data. Each then checks
 * that the whole object is gone, not just its component.
 */
#include <gtest/gtest.h>

#include "engine/core/Find.h"
#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "framework/debug/DebugOnlyObject.h"
#include "framework/debug/DebugWindowManager.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneAssets.h"
#include "framework/FrameworkComponents.h"
#include "support/SceneText.h"

namespace {

class DebugOnlyTest : public ::testing::Test {
 protected:
  DebugOnlyTest() {
    runtime.RegisterScene("Main", [](engine::Scene&) { return true; });
    // Creation hooks wait until a loading scene has been filled, so the manager still exists when
    // Window is parented to it.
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
  // The marker's hook destroys its owner and the child below it within this call, with no frame
  // needed.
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
  // Shows that running a frame is not enough: the hook does not run while the object is inactive.
  runtime.RunFrame(0.02);
  EXPECT_TRUE(hidden.IsLive());
  // Taken before activation, which destroys the object.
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

TEST_F(DebugOnlyTest, SceneDataMayCarryEveryDebugComponentWithItsFields) {
  engine::ComponentRegistry registry;
  Orvane::RegisterFrameworkComponents(registry);
  engine::SceneAssets::SetRegistry(registry);
  // Declared after `registry`, so it is destroyed first and SceneAssets is reset while the
  // registry still exists, however the test ends.
  struct ResetAssets {
    ~ResetAssets() { engine::SceneAssets::Reset(); }
  } resetAssets;  // the registry goes before later tests read scene data
  // Fails on any logged error (an unknown component type or field).
  testsupport::BuildObjects(R"(
      {"name": "Window", "components": [{"type": "DebugWindow"}]},
      {"name": "Ads", "components": [{"type": "AdsDebugWindow"}]},
      {"name": "DebugWindowManager", "components": [{"type": "DebugWindowManager", "fields": {
          "_DebugWinSkin": "UI/DebugSkin", "_WindowPos": [10, 20], "_BaseScreenSize": [1080, 1920]}}]})",
                            "Debug.scene");
  // Each component's type and fields had to be accepted before its object removed itself.
  for (const char* name : {"Window", "Ads", "DebugWindowManager"}) {
    EXPECT_EQ(engine::FindObject(name), nullptr) << name;
  }
}

}  // namespace
