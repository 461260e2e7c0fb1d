// The stage at its busiest: S shooters at the minimum shot interval firing into B enemy blocks.
//
//   bench_stress_map [S] [B] [STEPS]     (defaults 10 1000 1500)
//
// The shooters stand side by side two units apart, each in its own lane, shooting every 6 steps
// (0.1 s at 0.02 s per step); the blocks fill the lanes from z = 4 on, two units apart, with hit
// points no bullet can use up, so every bullet flies until it hits the first block of its lane.
// Each frame is exactly one physics step. After 100 warm-up steps, STEPS steps are timed; one
// RESULT line gives the average and the slowest step. The goal is an average under 1 ms.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/asset/AssetLoader.h"
#include "engine/core/Find.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Log.h"
#include "engine/render/RenderRegistration.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneAssets.h"
#include "engine/scene/SceneLoader.h"
#include "game/gameplay/Friend.h"
#include "game/gameplay/SquadComponents.h"
#include "game/gameplay/StageObjectComponents.h"

namespace {

constexpr double kStep = 0.02;
constexpr int kWarmUpSteps = 100;

std::string ShooterJson(int index) {
  const std::string name = "Shooter" + std::to_string(index);
  const std::string x = std::to_string(index * 2);
  return R"({"name": ")" + name + R"(", "position": [)" + x + R"(, 0, 0],
    "components": [{"type": "Friend", "fields": {"level": 10}}],
    "children": [{"name": "Lv10", "components": [{"type": "Gun", "fields": {
        "collider": {"ref": ")" + name + R"(/Lv10/Collider", "component": "FriendCollider"},
        "bulletShotLocate": {"ref": ")" + name + R"(/Lv10/Muzzle"},
        "bullet": {"prefab": "Bullet/Bullet.prefab"}}}],
      "children": [
        {"name": "Collider", "tag": "Friend", "components": [
          {"type": "BoxCollider", "fields": {"isTrigger": true}}, {"type": "FriendCollider"}]},
        {"name": "Muzzle", "position": [0, 0.5, 0.6]}]}]})";
}

std::string BlockJson(int index, int lanes) {
  const int lane = index % lanes;
  const int row = index / lanes;
  return R"({"name": "Block", "tag": "Enemy", "position": [)" + std::to_string(lane * 2) + ", 0.5, " +
         std::to_string(4 + row * 2) + R"(],
    "components": [{"type": "BoxCollider"}, {"type": "Enemy", "fields": {"hp": 2000000000}}]})";
}

}  // namespace

int main(int argc, char** argv) {
  const int shooters = argc > 1 ? std::atoi(argv[1]) : 10;
  const int blocks = argc > 2 ? std::atoi(argv[2]) : 1000;
  const int steps = argc > 3 ? std::atoi(argv[3]) : 1500;
  if (shooters < 1 || blocks < 0 || steps < 1) return 2;
  engine::Log::SetConsoleLevel(engine::LogLevel::Warning);

  engine::ComponentRegistry registry;
  engine::RegisterPhysicsComponents(registry);
  engine::RegisterRenderComponents(registry);
  RegisterSquadComponents(registry);
  RegisterStageObjectComponents(registry);
  engine::PhysicsWorld world;
  double total = 0.0;
  double slowest = 0.0;
  {
    engine::Runtime runtime;
    runtime.SetPhysics(&world);
    runtime.Assets().AddOverrideFolder(std::string(SQUADSURGE_BENCH_DATA));
    engine::SceneAssets::Use(runtime.Assets(), registry);
    runtime.RegisterScene("Stress", [](engine::Scene&) { return true; });
    runtime.LoadSceneNow("Stress");
    std::string objects;
    for (int i = 0; i < shooters; ++i) objects += (objects.empty() ? "" : ",") + ShooterJson(i);
    for (int i = 0; i < blocks; ++i) objects += "," + BlockJson(i, shooters);
    if (!engine::BuildSceneFromText(R"({"format": "squadsurge-scene", "version": 1, "objects": [)" + objects + "]}",
                                    "Stress.scene")) {
      return 1;
    }
    runtime.RunFrame(kStep);  // Start hooks
    for (Friend* member : engine::FindObjectsOfType<Friend>()) {
      member->AddFireRate(100);  // down to the minimum interval, 0.1 s
      member->Shoot();
    }
    for (int i = 0; i < kWarmUpSteps; ++i) runtime.RunFrame(kStep);
    for (int i = 0; i < steps; ++i) {
      const auto start = std::chrono::steady_clock::now();
      runtime.RunFrame(kStep);
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      total += ms;
      slowest = std::max(slowest, ms);
    }
    runtime.Shutdown();
    engine::SceneAssets::Reset();
  }
  std::printf("RESULT shooters=%d blocks=%d steps=%d avg_step_ms=%.3f max_step_ms=%.3f (goal: avg < 1 ms)\n", shooters,
              blocks, steps, total / steps, slowest);
  return 0;
}
