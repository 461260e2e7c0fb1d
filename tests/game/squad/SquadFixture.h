#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SilentAudioDevice.h"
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
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneAssets.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRegistration.h"
#include "framework/sound/SoundManager.h"
#include "game/core/SerializeGameDef.h"
#include "game/effects/PowerTextComponents.h"
#include "game/gameplay/Bullet.h"
#include "game/gameplay/Friend.h"
#include "game/gameplay/FriendCollider.h"
#include "game/gameplay/Gun.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/SquadComponents.h"
#include "game/gameplay/StageObjectComponents.h"
#include "game/gameplay/TouchActionComponents.h"
#include "game/maingame/StageStats.h"
#include "support/SceneText.h"

namespace squadtest {

// How a member is written in scene data: one gun child per level up to `topGun`, each with the
// "Friend"-tagged trigger and its FriendCollider, and the level-up effect child.
struct MemberLayout {
  std::string name;
  engine::Vec3 position{0.0f};
  int level = 1;
  bool first = false;
  int topGun = 5;
};

inline std::string Vec(const engine::Vec3& v) {
  return "[" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + "]";
}

// The scene entry of a member; `pathPrefix` is the path of its parent ("" at the top level).
inline std::string MemberJson(const MemberLayout& layout, const std::string& pathPrefix = "") {
  const std::string path = pathPrefix.empty() ? layout.name : pathPrefix + "/" + layout.name;
  std::string guns;
  for (int level = 1; level <= layout.topGun; ++level) {
    const std::string gun = "Lv" + std::to_string(level);
    guns += R"({"name": ")" + gun + R"(", "components": [{"type": "Gun", "fields": {
        "collider": {"ref": ")" +
            path + "/" + gun + R"(/Collider", "component": "FriendCollider"},
        "bullet": {"prefab": "Test/Bullet.prefab"}}}],
      "children": [{"name": "Collider", "tag": "Friend", "components": [
        {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [0.8, 1, 0.8]}},
        {"type": "FriendCollider"}]}]},)";
  }
  return R"({"name": ")" + layout.name + R"(", "position": )" + Vec(layout.position) +
         R"(, "components": [{"type": "Friend", "fields": {"level": )" + std::to_string(layout.level) +
         R"(, "isFirstFriend": )" + (layout.first ? "true" : "false") + R"(, "mergeEffect": {"ref": ")" + path +
         R"(/MagicBuffBlue", "component": "ParticleSystem"}}}], "children": [)" + guns +
         R"({"name": "MagicBuffBlue", "components": [{"type": "ParticleSystem"}]}]})";
}

// The leader with the run's power text, the merge-row markers (entry 2 at (2, 0, 42)), the
// screen power text, the end display, the shooting start at z 60 and the slide limits ±3.5.
inline std::string StageJson(const std::string& firstFriend = "A", float moveSpeed = 0.1f) {
  return R"({"name": "Player", "components": [{"type": "Player", "fields": {
      "moveSpeed": )" +
         std::to_string(moveSpeed) + R"(, "firstFriend": {"ref": ")" + firstFriend + R"("},
      "hand": {"ref": "Player/Hand"},
      "gunLocationListForMerge": [{"ref": "Merge/M0"}, {"ref": "Merge/M1"}, {"ref": "Merge/M2"}],
      "gameOver": {"ref": "GameOverView"},
      "powerText": {"ref": "MergePower", "component": "PowerText"},
      "powerTextForRun": {"ref": "Player/RunPower", "component": "PowerTextFor3d"}}}],
    "children": [{"name": "Hand"},
      {"name": "RunPower", "active": false, "components": [{"type": "WorldText", "fields": {"text": "0"}},
        {"type": "PowerTextFor3d", "fields": {"powerText": {"ref": "Player/RunPower", "component": "WorldText"}}}]}]},
    {"name": "MergePower", "active": false, "components": [{"type": "Text", "fields": {"text": "0"}},
      {"type": "PowerText", "fields": {"powerText": {"ref": "MergePower", "component": "Text"}}}]},
    {"name": "GameOverView", "active": false},
    {"name": "Merge", "position": [0, 0, 40], "children": [{"name": "M0"}, {"name": "M1"},
      {"name": "M2", "position": [2, 0, 2]}]},
    {"name": "ShootingStartArea", "position": [0, 0, 60]},
    {"name": "Settings", "components": [{"type": "SerializeGameDef", "fields": {
      "_LeftSlideLimit": -3.5, "_RightSlideLimit": 3.5}}]})";
}

// A block far away from everything (so no contact happens by itself), tagged "Enemy".
inline std::string BlockJson(const std::string& name, engine::Vec3 position, int hp, bool goal) {
  return R"({"name": ")" + name + R"(", "tag": "Enemy", "position": )" + Vec(position) +
         R"(, "components": [{"type": "BoxCollider", "fields": {"size": [1, 1, 1]}},
          {"type": "Enemy", "fields": {"hp": )" +
         std::to_string(hp) + R"(, "isGoalBlock": )" + (goal ? "true" : "false") + "}}]}";
}

// A runtime with physics, a silent sound manager and every component type the squad meets,
// built from scene text as a level designer writes it. Whole physics steps: Step() runs one
// frame of exactly one fixed step (0.02 s); Seconds() runs 60 frames per second.
class SquadFixture : public ::testing::Test {
 protected:
  SquadFixture() {
    engine::RegisterUiComponents(registry);
    engine::RegisterRenderComponents(registry);
    engine::RegisterPhysicsComponents(registry);
    RegisterTouchAndCameraComponents(registry);
    RegisterPowerTextComponents(registry);
    RegisterSquadComponents(registry);
    RegisterStageObjectComponents(registry);
    registry.Register<SerializeGameDef>("SerializeGameDef");
    engine::SceneAssets::SetRegistry(registry);
    prefabs["Test/Bullet.prefab"] = R"({"format": "squadsurge-prefab", "version": 1, "objects": [
        {"name": "Bullet", "components": [
          {"type": "Bullet", "fields": {"bulletCollision": {"ref": "Bullet", "component": "BulletCollision"}}},
          {"type": "BulletCollision"}]}]})";
    engine::SceneAssets::SetPrefabSource([this](const std::string& key, std::string& error) {
      auto found = prefabs.find(key);
      if (found == prefabs.end()) {
        error = "no test prefab " + key;
        return std::shared_ptr<const engine::Prefab>();
      }
      return engine::Prefab::Parse(found->second, key, registry, error);
    });
    world.AttachTo(runtime);
    audio.AttachTo(runtime);
    engine::RegisterAudioClipType(runtime.Assets(), audio);
    runtime.RegisterScene("Main", [](engine::Scene&) { return true; });
    runtime.LoadSceneNow("Main");
    sound = engine::CreateObject("SoundManager").AddComponent<Orvane::SoundManager>();
    StageStats::Reset();
  }
  ~SquadFixture() override {
    runtime.Shutdown();
    engine::SceneAssets::Reset();
  }

  // Builds the object entries into the scene; fails the test on any logged error.
  void Build(const std::string& objects) { testsupport::BuildObjects(objects, "Squad.scene"); }

  // A root object by name, or a path below it ("A/Lv1"); fails the test when missing.
  engine::SceneObject& Object(const std::string& path) { return testsupport::RequireInActiveScene(path); }
  // A component on the object at `path`; a missing one ends the test (thrown, reported by gtest).
  template <class T>
  T& Get(const std::string& path) {
    T* component = Object(path).GetComponent<T>();
    if (!component) throw std::runtime_error("no component of the asked type on " + path);
    return *component;
  }
  Player& Leader() { return Get<Player>("Player"); }
  Friend& Member(const std::string& path) { return Get<Friend>(path); }
  FriendCollider& ColliderOf(const std::string& memberPath, int gunLevel) {
    return Get<FriendCollider>(memberPath + "/Lv" + std::to_string(gunLevel) + "/Collider");
  }

  // One frame of exactly one physics step.
  void Step(int count = 1) {
    for (int i = 0; i < count; ++i) runtime.RunFrame(0.02);
  }
  // Frames of 1/60 s covering `seconds`.
  void Seconds(double seconds) {
    const int frames = static_cast<int>(seconds * 60.0 + 0.5);
    for (int i = 0; i < frames; ++i) runtime.RunFrame(1.0 / 60.0);
  }
  // Frames of 1/60 s until `done` holds; false when it did not within `maxSeconds`.
  bool RunUntil(const std::function<bool()>& done, double maxSeconds = 10.0) {
    for (int i = 0; i < static_cast<int>(maxSeconds * 60.0); ++i) {
      if (done()) return true;
      runtime.RunFrame(1.0 / 60.0);
    }
    return done();
  }

  // Starts the run and makes the idle members join in the order given (as if touched).
  void StartWith(const std::vector<std::string>& joining) {
    Leader().GameStart();
    for (const std::string& name : joining) Member(name).RunStart();
  }
  // From the merge area to the shooting run; false when the merge did not end.
  bool MergeToShooting() {
    Leader().InMergeArea();
    return RunUntil([this] { return Leader().GetState() == Player::State::ShootingRun; });
  }
  std::string MergeText() { return Object("MergePower").GetComponent<engine::Text>()->text; }

  std::map<std::string, std::string> prefabs;
  engine::ComponentRegistry registry;
  engine::SilentAudioDevice audio;  // outlives the runtime
  engine::PhysicsWorld world;       // outlives the runtime, whose shutdown takes the colliders out
  engine::Runtime runtime;
  Orvane::SoundManager* sound = nullptr;
};

}  // namespace squadtest
