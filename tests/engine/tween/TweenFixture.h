#pragma once

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>
#include <string>

#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

// A runtime with one loaded scene for real scene objects, and a manager of the test's own that
// the test advances by hand (the runtime's manager is used only through RunFrame).
class TweenFixture : public ::testing::Test {
 protected:
  TweenFixture() {
    runtime.RegisterScene("Main", [](engine::Scene&) { return true; });
    runtime.LoadSceneNow("Main");
  }

  engine::Transform& Make(const std::string& name, engine::SceneObject* parent = nullptr) {
    return engine::CreateObject(name, parent).GetTransform();
  }

  engine::Runtime runtime;
  engine::TweenManager tweens;
};

inline ::testing::AssertionResult Near(const engine::Vec3& actual, const engine::Vec3& expected,
                                       float tolerance = 1e-4f) {
  if (glm::all(glm::epsilonEqual(actual, expected, tolerance))) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not near (" << expected.x << ", "
         << expected.y << ", " << expected.z << ")";
}
