#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

// A runtime with one empty loaded scene, advanced by frames of a fixed length.
class RenderFixture : public ::testing::Test {
 protected:
  RenderFixture() {
    runtime.RegisterScene("Main", [](engine::Scene&) { return true; });
    runtime.LoadSceneNow("Main");
  }

  void Frame(double seconds = 0.25) { runtime.RunFrame(seconds); }

  engine::SceneObject& Make(const std::string& name, engine::SceneObject* parent = nullptr) {
    return engine::CreateObject(name, parent);
  }

  engine::Runtime runtime;
};
