#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ComponentTypes.h"
#include "engine/asset/AssetLoader.h"
#include "engine/core/Find.h"
#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneAssets.h"
#include "engine/scene/SceneDocument.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneParser.h"
#include "game/maingame/StageStats.h"

namespace contenttest {

namespace fs = std::filesystem;

inline fs::path AssetsFolder() { return fs::path(SQUADSURGE_SOURCE_DIR) / "assets"; }

// A packaged file as JSON, for the few authored values the components keep private.
inline nlohmann::json ReadJson(const std::string& key) {
  std::ifstream in(AssetsFolder() / key, std::ios::binary);
  return nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
}

// The fields one component of an object carries in a scene file ("Player" → "Player").
inline nlohmann::json AuthoredFields(const nlohmann::json& file, const std::string& objectName,
                                     const std::string& type) {
  for (const auto& object : file.value("objects", nlohmann::json::array())) {
    if (object.value("name", "") != objectName) continue;
    for (const auto& component : object.value("components", nlohmann::json::array())) {
      if (component.value("type", "") == type) return component.value("fields", nlohmann::json::object());
    }
  }
  return nlohmann::json::object();
}

// An axis-aligned world box.
struct WorldBox {
  engine::Vec3 min{0.0f};
  engine::Vec3 max{0.0f};
  bool Overlaps(const WorldBox& other) const {
    return min.x < other.max.x && other.min.x < max.x && min.y < other.max.y && other.min.y < max.y &&
           min.z < other.max.z && other.min.z < max.z;
  }
};

// The world box around a box collider, through its object's rotation and lossy scale.
inline WorldBox BoundsOf(const engine::BoxCollider& collider) {
  const engine::Transform& transform = collider.GetTransform();
  const engine::Vec3 scale = transform.LossyScale();
  WorldBox box{engine::Vec3(1e9f), engine::Vec3(-1e9f)};
  for (int corner = 0; corner < 8; ++corner) {
    const engine::Vec3 sign((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f, (corner & 4) ? 0.5f : -0.5f);
    const engine::Vec3 local = (collider.Center() + sign * collider.Size()) * scale;
    const engine::Vec3 world = transform.Position() + transform.Rotation() * local;
    box.min = glm::min(box.min, world);
    box.max = glm::max(box.max, world);
  }
  return box;
}

// A runtime with physics and the app's component types, reading the packaged assets through the
// real asset loader, the way the game runs; every error and warning logged is recorded.
class ContentFixture : public ::testing::Test {
 protected:
  ContentFixture() {
    app::RegisterGameComponentTypes(registry);  // as the app's start-up does
    physics.AttachTo(runtime);
    runtime.Assets().SetPackagedFolder(AssetsFolder());
    engine::SceneAssets::Use(runtime.Assets(), registry);
    StageStats::Reset();
  }
  ~ContentFixture() override {
    runtime.Shutdown();
    engine::SceneAssets::Reset();
  }

  // Loads "MainGame" from its scene file and makes it the active scene; nullptr when it did not load.
  engine::Scene* LoadMainGame() {
    engine::RegisterSceneFile(runtime, "MainGame", "Scenes/MainGame.scene");
    engine::SceneHandle scene = runtime.LoadSceneNow("MainGame");
    return scene && scene->IsLoaded() ? scene.Get() : nullptr;
  }

  // What the resident scene gives the main game here: the game settings (slide limits) and the
  // effect registry. The rest of "GameWorld" starts services and the scene flow, which these tests
  // leave out; the file is still read and checked whole.
  void BuildResidentSettingsAndEffects() {
    std::ifstream in(AssetsFolder() / "Scenes/GameWorld.scene", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    std::shared_ptr<const engine::SceneDocument> document = engine::ParseSceneDocument(
        text.str(), "Scenes/GameWorld.scene", engine::DocumentKind::Scene, registry, error);
    ASSERT_TRUE(document) << error;
    std::vector<engine::ObjectData> roots;
    for (const engine::ObjectData& root : document->Roots()) {
      if (root.NameOr("") == "EffectManager") roots.push_back(root);
      if (root.NameOr("") != "GameWorld") continue;
      engine::ObjectData settings = root;
      std::erase_if(settings.components, [](const engine::ComponentData& component) {
        return component.type->Name() != "SerializeGameDef";
      });
      roots.push_back(settings);
    }
    engine::BuildScene(engine::SceneDocument(document->Source(), engine::DocumentKind::Scene, roots, 0));
  }

  // A copy of a template placed the way the stage manager places a map: under `parent`, keeping the
  // template's own local placement.
  engine::SceneObject* Place(const std::string& key, engine::SceneObject* parent = nullptr) {
    engine::AssetRequest<engine::Prefab> request = runtime.Assets().LoadNow<engine::Prefab>(key);
    std::shared_ptr<const engine::Prefab> prefab = request.Result();
    EXPECT_TRUE(prefab) << key << ": " << request.Error();
    return prefab ? engine::Instantiate(*prefab, parent) : nullptr;
  }

  // The main game with a map (stage 0's by default) under "Stage" and the resident settings;
  // nullptr on failure.
  engine::SceneObject* LoadMainGameWithMap(const std::string& mapKey = "Map/Map_0.prefab") {
    if (!LoadMainGame()) return nullptr;
    BuildResidentSettingsAndEffects();
    engine::SceneObject* stage = engine::FindObject("Stage");
    return stage ? Place(mapKey, stage) : nullptr;
  }

  // The error and warning lines logged so far.
  std::vector<std::string> Mistakes() const {
    std::vector<std::string> lines = recorder.Texts(engine::LogLevel::Error);
    for (std::string& warning : recorder.Texts(engine::LogLevel::Warning)) lines.push_back(std::move(warning));
    return lines;
  }

  // An object of the loaded scenes by path from a root ("UICanvas/GameOver"), inactive ones included.
  engine::SceneObject* Find(const std::string& path) const {
    const std::size_t slash = path.find('/');
    const std::string first = path.substr(0, slash);
    for (const auto& scene : runtime.Scenes()) {
      for (const auto& root : scene->RootObjects()) {
        if (root->Name() != first || !root->IsLive()) continue;
        if (slash == std::string::npos) return root.get();
        if (engine::SceneObject* found = root->FindChild(path.substr(slash + 1))) return found;
      }
    }
    return nullptr;
  }

  // Every component of type T in the loaded scenes, inactive objects included.
  template <class T>
  static std::vector<T*> All() {
    return engine::FindObjectsOfType<T>(/*includeInactive=*/true);
  }

  // Frames of 1/60 s until `done` holds or `maxSeconds` of game time have passed.
  template <class Done>
  bool RunUntil(Done done, double maxSeconds) {
    for (int frame = 0; frame < static_cast<int>(maxSeconds * 60.0); ++frame) {
      if (done()) return true;
      runtime.RunFrame(1.0 / 60.0);
    }
    return done();
  }

  engine::LogRecorder recorder;      // records from before the runtime exists until after it is gone
  engine::ComponentRegistry registry;
  engine::PhysicsWorld physics;      // outlives the runtime, whose shutdown takes the colliders out
  engine::Runtime runtime;
};

}  // namespace contenttest
