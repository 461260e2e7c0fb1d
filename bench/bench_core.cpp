// The object model and frame loop's own costs: creating and destroying objects, an empty frame,
// and a frame of 1,000 objects with every-frame hooks.
#include <benchmark/benchmark.h>

#include <deque>
#include <memory>

#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace {

struct Counter : engine::Component {
  int frames = 0;
  void Update() override { ++frames; }
};

struct Marker : engine::Component {};

engine::Runtime& MakeRuntime(std::unique_ptr<engine::Runtime>& holder) {
  holder = std::make_unique<engine::Runtime>();
  holder->RegisterScene("Bench", [](engine::Scene&) { return true; });
  holder->LoadSceneNow("Bench");
  return *holder;
}

// Create an object with two components and destroy it; memory is freed by the frame's end step,
// which runs every 1,000 iterations so that the graveyard stays small.
void BM_CreateDestroyObjectWithTwoComponents(benchmark::State& state) {
  std::unique_ptr<engine::Runtime> holder;
  engine::Runtime& runtime = MakeRuntime(holder);
  int sinceFrame = 0;
  for (auto _ : state) {
    engine::SceneObject& object = engine::CreateObject("Bullet");
    object.AddComponent<Counter>();
    object.AddComponent<Marker>();
    engine::Destroy(object);
    if (++sinceFrame == 1000) {
      state.PauseTiming();
      runtime.RunFrame(0.0);
      sinceFrame = 0;
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_CreateDestroyObjectWithTwoComponents);

// Create an object with two components and destroy the oldest of 16 such in flight, among
// `range(0)` other roots: a bullet's life in a full stage. The destroyed object is never the
// newest (bullets die in the order they were fired), so the scene cannot just drop its last root.
void BM_DestroyObjectWithTwoComponentsAmongRoots(benchmark::State& state) {
  std::unique_ptr<engine::Runtime> holder;
  engine::Runtime& runtime = MakeRuntime(holder);
  for (int64_t i = 0; i < state.range(0); ++i) engine::CreateObject("Block");
  std::deque<engine::SceneObject*> inFlight;
  auto fire = [&] {
    engine::SceneObject& object = engine::CreateObject("Bullet");
    object.AddComponent<Counter>();
    object.AddComponent<Marker>();
    inFlight.push_back(&object);
  };
  for (int i = 0; i < 16; ++i) fire();
  int sinceFrame = 0;
  for (auto _ : state) {
    fire();
    engine::Destroy(*inFlight.front());
    inFlight.pop_front();
    if (++sinceFrame == 1000) {
      state.PauseTiming();
      runtime.RunFrame(0.0);
      sinceFrame = 0;
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_DestroyObjectWithTwoComponentsAmongRoots)->Arg(10)->Arg(10000);

void BM_EmptyFrame(benchmark::State& state) {
  std::unique_ptr<engine::Runtime> holder;
  engine::Runtime& runtime = MakeRuntime(holder);
  for (auto _ : state) runtime.RunFrame(1.0 / 60.0);
}
BENCHMARK(BM_EmptyFrame);

void BM_FrameOf1000ObjectsWithFrameHooks(benchmark::State& state) {
  std::unique_ptr<engine::Runtime> holder;
  engine::Runtime& runtime = MakeRuntime(holder);
  for (int i = 0; i < 1000; ++i) engine::CreateObject("Object").AddComponent<Counter>();
  runtime.RunFrame(1.0 / 60.0);  // first-frame hooks out of the way
  for (auto _ : state) runtime.RunFrame(1.0 / 60.0);
}
BENCHMARK(BM_FrameOf1000ObjectsWithFrameHooks);

}  // namespace

BENCHMARK_MAIN();
