#pragma once

#include <gtest/gtest.h>

#include "engine/core/Find.h"
#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "support/Probe.h"

// A runtime with one empty loaded scene "Main", advanced by whole fixed steps.
class CoreFixture : public ::testing::Test {
 protected:
  CoreFixture() {
    runtime.RegisterScene("Main", [](engine::Scene&) { return true; });
    runtime.LoadSceneNow("Main");
  }

  void Frame(double seconds = 0.02) { runtime.RunFrame(seconds); }

  engine::SceneObject& Make(const std::string& name, engine::SceneObject* parent = nullptr) {
    return engine::CreateObject(name, parent);
  }

  testsupport::Probe& AddProbe(engine::SceneObject& object, const std::string& label) {
    return *object.AddComponent<testsupport::Probe>(log, label);
  }

  testsupport::EventLog log;  // outlives the runtime, whose shutdown still runs hooks
  engine::Runtime runtime;
};
