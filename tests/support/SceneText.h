#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneLoader.h"

namespace testsupport {

// Builds scene-file text holding `objects` (the entries of its "objects" list) into the active
// scene, reporting mistakes under `fileName`; fails the test on any logged error.
inline void BuildObjects(const std::string& objects, const std::string& fileName) {
  engine::LogRecorder errors;
  const std::string text = R"({"format": "squadsurge-scene", "version": 1, "objects": [)" + objects + "]}";
  ASSERT_TRUE(engine::BuildSceneFromText(text, fileName));
  ASSERT_EQ(errors.Texts(engine::LogLevel::Error), std::vector<std::string>{});
}

// A live object of the active scene by path from one of its roots ("Member/Lv1/Collider"), or
// nullptr. Roots of the same name are tried in order.
inline engine::SceneObject* FindInActiveScene(const std::string& path) {
  const std::size_t slash = path.find('/');
  for (const auto& root : engine::Runtime::Current().ActiveScene()->RootObjects()) {
    if (!root->IsLive() || root->Name() != path.substr(0, slash)) continue;
    if (slash == std::string::npos) return root.get();
    if (engine::SceneObject* found = root->FindChild(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

// The object at `path` as FindInActiveScene finds it; a missing one fails the test, and the
// scene's first root stands in for it so the test can go on to its next check.
inline engine::SceneObject& RequireInActiveScene(const std::string& path) {
  if (engine::SceneObject* found = FindInActiveScene(path)) return *found;
  ADD_FAILURE() << "no object " << path;
  return *engine::Runtime::Current().ActiveScene()->RootObjects().front();
}

}  // namespace testsupport
