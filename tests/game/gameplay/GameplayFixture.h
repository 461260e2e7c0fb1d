#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/TouchInput.h"
#include "engine/platform/Log.h"
#include "engine/render/RenderRegistration.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneAssets.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/UiRegistration.h"
#include "game/gameplay/TouchActionComponents.h"
#include "support/SceneText.h"

// A runtime with one loaded scene "Main", touch input, and the engine's and these gameplay
// components registered, so objects are built from scene text as a designer would write them.
class GameplayFixture : public ::testing::Test {
 protected:
  GameplayFixture() {
    engine::RegisterUiComponents(registry);
    engine::RegisterRenderComponents(registry);
    RegisterTouchAndCameraComponents(registry);
    engine::SceneAssets::SetRegistry(registry);
    runtime.SetInput(&touch);
    runtime.RegisterScene("Main", [](engine::Scene&) { return true; });
    runtime.LoadSceneNow("Main");
  }
  ~GameplayFixture() override {
    runtime.Shutdown();
    engine::SceneAssets::Reset();
  }

  // Builds the object entries into the scene; fails the test on any logged error.
  void Build(const std::string& objects) { testsupport::BuildObjects(objects, "Test.scene"); }

  // A root object by name, or a path below it ("Canvas/Bar"); fails the test when missing.
  engine::SceneObject& Object(const std::string& path) { return testsupport::RequireInActiveScene(path); }

  template <class T>
  T& Get(const std::string& path) {
    T* component = Object(path).GetComponent<T>();
    EXPECT_NE(component, nullptr) << path;
    return *component;
  }

  void Frame(double seconds = 1.0 / 60.0) { runtime.RunFrame(seconds); }
  void Frames(int count, double seconds = 1.0 / 60.0) {
    for (int i = 0; i < count; ++i) Frame(seconds);
  }

  engine::ComponentRegistry registry;
  engine::TouchInput touch;  // outlives the runtime, which reads it every frame
  engine::Runtime runtime;
};
