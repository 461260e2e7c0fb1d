#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/asset/AssetLoader.h"
#include "engine/core/Find.h"
#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Log.h"
#include "engine/render/RenderRegistration.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneAssets.h"
#include "engine/scene/SceneLoader.h"
#include "framework/sound/SoundManager.h"
#include "game/gameplay/Money.h"
#include "game/gameplay/SquadComponents.h"
#include "game/gameplay/StageObjectComponents.h"
#include "game/maingame/StageStats.h"
#include "support/SceneText.h"

namespace stagetest {

// Vibration requests made through Money, in order.
inline std::vector<Orvane::PhoneVibrate::VibrateType>& Vibrations() {
  static std::vector<Orvane::PhoneVibrate::VibrateType> requests;
  return requests;
}
inline void RecordVibration(Orvane::PhoneVibrate::VibrateType type) { Vibrations().push_back(type); }

// A runtime with a physics world, one loaded scene "Main", the engine's, the squad's and the stage
// objects' components registered, and the test templates of tests/data/stage in front of the
// packaged assets (or, when asked, no templates at all). Frames are exactly one physics step (0.02 s) unless
// told otherwise.
class StageFixture : public ::testing::Test {
 protected:
  explicit StageFixture(bool withTemplates = true) {
    engine::RegisterPhysicsComponents(registry);
    engine::RegisterRenderComponents(registry);
    RegisterSquadComponents(registry);
    RegisterStageObjectComponents(registry);
    registry.Register<Orvane::SoundManager>("SoundManager");
    runtime.SetPhysics(&world);
    const std::string data = std::string(SQUADSURGE_SOURCE_DIR) + "/tests/data/stage";
    if (withTemplates) {
      runtime.Assets().AddOverrideFolder(data);
    } else {
      // Neither the test templates nor the packaged ones: every template load fails.
      runtime.Assets().SetPackagedFolder(data + "/NoAssets");
    }
    engine::SceneAssets::Use(runtime.Assets(), registry);
    runtime.RegisterScene("Main", [](engine::Scene&) { return true; });
    runtime.LoadSceneNow("Main");
    StageStats::Reset();
    Vibrations().clear();
    Money::SetVibrator(&RecordVibration);
  }
  ~StageFixture() override {
    runtime.Shutdown();
    engine::SceneAssets::Reset();
    Money::SetVibrator(nullptr);
  }

  // Builds the object entries into the scene; fails the test on any logged error.
  void Build(const std::string& objects) { testsupport::BuildObjects(objects, "Stage.scene"); }

  // An object by path from a root ("Member/Lv1/Collider"), or nullptr.
  engine::SceneObject* Find(const std::string& path) const { return testsupport::FindInActiveScene(path); }
  engine::SceneObject& Object(const std::string& path) const {
    engine::SceneObject* found = Find(path);
    if (!found) throw std::runtime_error("no object " + path);
    return *found;
  }
  template <class T>
  T& Get(const std::string& path) const {
    T* component = Object(path).GetComponent<T>();
    if (!component) throw std::runtime_error("no component on " + path);
    return *component;
  }

  // Live root objects with this name, in scene order.
  std::vector<engine::SceneObject*> Roots(const std::string& name) const {
    std::vector<engine::SceneObject*> found;
    for (const auto& root : runtime.ActiveScene()->RootObjects()) {
      if (root->IsLive() && root->Name() == name) found.push_back(root.get());
    }
    return found;
  }

  // One frame of exactly one physics step, or frames of any length.
  void Step(int count = 1) {
    for (int i = 0; i < count; ++i) runtime.RunFrame(0.02);
  }
  void Frames(int count, double seconds) {
    for (int i = 0; i < count; ++i) runtime.RunFrame(seconds);
  }

  engine::ComponentRegistry registry;
  engine::PhysicsWorld world;  // outlives the runtime, whose shutdown takes the colliders out
  engine::Runtime runtime;
};

// The error lines of the stage objects themselves (the asset loader adds its own).
inline std::vector<std::string> StageErrors(const engine::LogRecorder& log) {
  std::vector<std::string> lines;
  for (const std::string& line : log.Texts(engine::LogLevel::Error)) {
    if (line.rfind("[StageObject] ", 0) == 0) lines.push_back(line);
  }
  return lines;
}

// Scene text of a squad member at `position` with gun children Lv1 … Lv`maxLevel` (each with
// a muzzle and a "Friend" trigger volume carrying its FriendCollider) and the level-up effect.
inline std::string MemberJson(const std::string& name, const std::string& position, int level, bool first,
                              int maxLevel = 3) {
  std::string guns;
  for (int lv = 1; lv <= maxLevel; ++lv) {
    const std::string gun = "Lv" + std::to_string(lv);
    const std::string path = name + "/" + gun;
    if (!guns.empty()) guns += ",";
    guns += R"({"name": ")" + gun + R"(", "active": )" + (lv == level ? "true" : "false") +
            R"(, "components": [{"type": "Gun", "fields": {
                 "collider": {"ref": ")" +
            path + R"(/Collider", "component": "FriendCollider"},
                 "bulletShotLocate": {"ref": ")" +
            path + R"(/Muzzle"},
                 "bullet": {"prefab": "Bullet/Bullet.prefab"}}}],
               "children": [
                 {"name": "Collider", "tag": "Friend", "components": [
                   {"type": "BoxCollider", "fields": {"isTrigger": true}}, {"type": "FriendCollider"}]},
                 {"name": "Muzzle", "position": [0, 1, 0.5]}]})";
  }
  return R"({"name": ")" + name + R"(", "position": )" + position + R"(,
     "components": [{"type": "Friend", "fields": {"level": )" +
         std::to_string(level) + R"(, "isFirstFriend": )" + (first ? "true" : "false") + R"(,
       "mergeEffect": {"ref": ")" +
         name + R"(/MagicBuffBlue", "component": "ParticleSystem"}}}],
     "children": [)" +
         guns + R"(,
       {"name": "MagicBuffBlue", "components": [{"type": "ParticleSystem", "fields": {"playOnAwake": false}}]}]})";
}

// Scene text of the resident sound service, so that played effects can be seen by name.
inline std::string SoundManagerJson() {
  return R"({"name": "SoundManager", "components": [{"type": "SoundManager"}]})";
}

}  // namespace stagetest
