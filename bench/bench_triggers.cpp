// Cost of one physics step with many moving triggers: 200 trigger spheres sweeping through
// 1,000 static boxes, one Simulate + DispatchEvents per iteration. The Time column is the time
// per step (the target is under 500 us); "pairs" is the average number of touching pairs.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Log.h"

namespace {

constexpr int kBoxes = 1000;
constexpr int kTriggers = 200;
constexpr int kColumns = 40;  // boxes per row, 2 units apart
constexpr int kRows = kBoxes / kColumns;
constexpr float kSpan = 2.0f * kColumns;
constexpr float kSpeed = 0.25f;  // units per step along x

// What a unit's trigger handler costs at least: it looks at what it touched.
class TouchCounter : public engine::Component {
 public:
  void OnTriggerEnter(engine::Collider& other) override {
    m_touches += other.Owner().CompareTag("Block") ? 1 : 0;
  }
  void OnTriggerExit(engine::Collider&) override { ++m_leaves; }

 private:
  int m_touches = 0;
  int m_leaves = 0;
};

void BM_TriggerStep(benchmark::State& state) {
  engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
  engine::PhysicsWorld world;
  engine::Runtime runtime;
  runtime.SetPhysics(&world);
  runtime.RegisterScene("Bench", [](engine::Scene&) { return true; });
  runtime.LoadSceneNow("Bench");
  for (int k = 0; k < kBoxes; ++k) {
    engine::SceneObject& block = engine::CreateObject("Block");
    block.SetTag("Block");
    block.GetTransform().SetPosition(
        engine::Vec3(2.0f * static_cast<float>(k % kColumns), 0, 2.0f * static_cast<float>(k / kColumns)));
    block.AddComponent<engine::BoxCollider>();
  }
  std::vector<engine::Transform*> units;
  for (int j = 0; j < kTriggers; ++j) {
    engine::SceneObject& unit = engine::CreateObject("Unit");
    // Eight units per row, spread along it so that some are always inside a box.
    const float x = static_cast<float>(j / kRows) * (kSpan / 8.0f) + 0.37f * static_cast<float>(j % 5);
    unit.GetTransform().SetPosition(engine::Vec3(x, 0, 2.0f * static_cast<float>(j % kRows)));
    auto* sphere = unit.AddComponent<engine::SphereCollider>();
    sphere->SetRadius(0.4f);
    sphere->SetTrigger(true);
    unit.AddComponent<TouchCounter>();
    units.push_back(&unit.GetTransform());
  }
  std::size_t pairs = 0;
  for (auto _ : state) {
    for (engine::Transform* unit : units) {
      engine::Vec3 position = unit->Position();
      position.x += kSpeed;
      if (position.x > kSpan) position.x -= kSpan;
      unit->SetPosition(position);
    }
    world.Simulate(0.02);
    world.DispatchEvents();
    pairs += world.PairCount();
  }
  state.counters["pairs"] = static_cast<double>(pairs) / static_cast<double>(state.iterations());
  state.SetLabel("per physics step");
}
BENCHMARK(BM_TriggerStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
