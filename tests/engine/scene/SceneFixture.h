#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "SceneTestTypes.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneAssets.h"
#include "engine/scene/SceneLoader.h"

// A scene file around some object entries.
inline std::string SceneText(const std::string& objects) {
  return R"({"format": "squadsurge-scene", "version": 1, "objects": [)" + objects + "]}";
}
// A prefab file around its root entry.
inline std::string PrefabText(const std::string& root) {
  return R"({"format": "squadsurge-prefab", "version": 1, "objects": [)" + root + "]}";
}

// A runtime with one loaded scene "Main", the test types on a registry of its own, and prefab
// templates served from memory (each key parsed once, like the asset loader's cache).
class SceneFixture : public ::testing::Test {
 protected:
  SceneFixture() {
    scenetest::Journal().clear();
    scenetest::RegisterSceneTestTypes(registry);
    engine::SceneAssets::SetRegistry(registry);
    engine::SceneAssets::SetPrefabSource(
        [this](const std::string& key, std::string& error) { return LoadTemplate(key, error); });
    runtime.RegisterScene("Main", [](engine::Scene&) { return true; });
    runtime.LoadSceneNow("Main");
  }
  ~SceneFixture() override { engine::SceneAssets::Reset(); }

  // Makes a prefab file available under `key`.
  void AddPrefab(const std::string& key, std::string text) { prefabTexts[key] = std::move(text); }

  // The template of `key`, parsed on first use; fails the test when it does not parse.
  std::shared_ptr<const engine::Prefab> Template(const std::string& key) {
    std::string error;
    std::shared_ptr<const engine::Prefab> prefab = LoadTemplate(key, error);
    EXPECT_TRUE(prefab) << error;
    return prefab;
  }

  // Builds scene text into the active scene, as a scene file's builder does.
  bool Build(const std::string& text, const std::string& source = "Test.scene") {
    return engine::BuildSceneFromText(text, source);
  }

  // An object of the active scene by path from its roots ("Canvas/Button"), or nullptr.
  engine::SceneObject* Find(const std::string& path) const {
    const std::size_t slash = path.find('/');
    const std::string first = path.substr(0, slash);
    for (const auto& root : runtime.ActiveScene()->RootObjects()) {
      if (root->Name() != first || !root->IsLive()) continue;
      if (slash == std::string::npos) return root.get();
      if (engine::SceneObject* found = root->FindChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
  }

  template <class T>
  T* FindComponent(const std::string& path) const {
    engine::SceneObject* object = Find(path);
    return object ? object->GetComponent<T>() : nullptr;
  }

  std::size_t RootCount() const { return runtime.ActiveScene()->RootObjects().size(); }
  std::vector<std::string> Errors() const { return recorder.Texts(engine::LogLevel::Error); }

  // Success when one error line contains every fragment; the failure lists the errors logged.
  ::testing::AssertionResult Logged(const std::vector<std::string_view>& fragments) const {
    const std::vector<std::string> errors = Errors();
    for (const std::string& line : errors) {
      bool all = true;
      for (std::string_view fragment : fragments) all = all && line.find(fragment) != std::string::npos;
      if (all) return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    failure << "no error line holds all of:";
    for (std::string_view fragment : fragments) failure << " [" << fragment << "]";
    failure << "\nerrors logged (" << errors.size() << "):";
    for (const std::string& line : errors) failure << "\n  " << line;
    return failure;
  }

  engine::ComponentRegistry registry;
  std::map<std::string, std::string> prefabTexts;
  std::map<std::string, std::shared_ptr<const engine::Prefab>> prefabCache;
  int prefabParses = 0;
  engine::LogRecorder recorder;
  engine::Runtime runtime;

 private:
  std::shared_ptr<const engine::Prefab> LoadTemplate(const std::string& key, std::string& error) {
    if (auto cached = prefabCache.find(key); cached != prefabCache.end()) return cached->second;
    auto text = prefabTexts.find(key);
    if (text == prefabTexts.end()) {
      error = "'" + key + "' was not found in any folder";
      return nullptr;
    }
    ++prefabParses;
    std::shared_ptr<const engine::Prefab> prefab = engine::Prefab::Parse(text->second, key, registry, error);
    if (prefab) prefabCache[key] = prefab;
    return prefab;
  }
};
