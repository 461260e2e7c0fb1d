// Cost of one frame of tweens: Advance over 10,000 active tweens, one frame per iteration.
// The Time column is the time per frame; "per_tween" divides it by the tween count.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
// In seconds: at 1/60 s per frame a tween would need 60 million frames to end, so the number of
// active tweens stays constant while timing.
constexpr float kLongDuration = 1.0e6f;  // never completes within a run

// Gives each float tween an engine object to belong to, without needing a scene.
class Owner : public engine::Object {};

void ReportPerTween(benchmark::State& state, std::size_t count) {
  state.SetLabel("time per frame");
  // The rate is tweens advanced per second; inverting it gives seconds per tween. With 10,000
  // tweens, a 500 us frame reads as 50 ns.
  state.counters["per_tween"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(count),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_AdvanceFloatTweens(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  std::vector<std::unique_ptr<Owner>> owners;
  // Sized once and never grown, because the tween callbacks keep pointers to its elements and a
  // reallocation would leave them dangling.
  std::vector<float> values(count, 0.0f);
  engine::TweenManager tweens;
  for (std::size_t i = 0; i < count; ++i) {
    // Held by pointer so that an owner's address stays the same when the vector grows.
    owners.push_back(std::make_unique<Owner>());
    float* value = &values[i];
    engine::TweenFloat(
        tweens, *owners.back(), [value] { return *value; }, [value](float v) { *value = v; }, 1.0f,
        kLongDuration);
  }
  for (auto _ : state) {
    tweens.Advance(kFrame);
    benchmark::DoNotOptimize(values.data());
  }
  ReportPerTween(state, count);
}
BENCHMARK(BM_AdvanceFloatTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_AdvanceLocalPositionTweens(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  // Declared before the tween manager, so the manager is destroyed first, while the transforms its
  // tweens refer to still exist.
  engine::Runtime runtime;
  runtime.RegisterScene("Bench", [](engine::Scene&) { return true; });
  runtime.LoadSceneNow("Bench");
  engine::TweenManager tweens;
  for (std::size_t i = 0; i < count; ++i) {
    engine::Transform& t = engine::CreateObject("Unit").GetTransform();
    engine::TweenLocalPosition(tweens, t, engine::Vec3(1.0f, 2.0f, 3.0f), kLongDuration);
  }
  for (auto _ : state) tweens.Advance(kFrame);
  ReportPerTween(state, count);
}
BENCHMARK(BM_AdvanceLocalPositionTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_AdvanceJumpTweens(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  engine::Runtime runtime;
  runtime.RegisterScene("Bench", [](engine::Scene&) { return true; });
  runtime.LoadSceneNow("Bench");
  engine::TweenManager tweens;
  for (std::size_t i = 0; i < count; ++i) {
    engine::Transform& t = engine::CreateObject("Unit").GetTransform();
    engine::TweenJump(tweens, t, engine::Vec3(4.0f, 0.0f, 0.0f), 1.0f, 3, kLongDuration);
  }
  // Only Advance is timed; no runtime frame runs, so per_tween can be compared with the local
  // position case.
  for (auto _ : state) tweens.Advance(kFrame);
  ReportPerTween(state, count);
}
BENCHMARK(BM_AdvanceJumpTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Creating a tween and letting it finish: the cost a short-lived UI tween adds.
void BM_CreateAndCompleteTween(benchmark::State& state) {
  Owner owner;
  float value = 0.0f;
  engine::TweenManager tweens;
  for (auto _ : state) {
    // With zero duration the one Advance below completes the tween; otherwise tweens would pile up
    // and each iteration would cost more than the last.
    engine::TweenFloat(
        tweens, owner, [&value] { return value; }, [&value](float v) { value = v; }, 1.0f, 0.0f);
    tweens.Advance(kFrame);
  }
  benchmark::DoNotOptimize(value);
}
BENCHMARK(BM_CreateAndCompleteTween);

}  // namespace

BENCHMARK_MAIN();
