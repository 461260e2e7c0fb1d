// Frame-task costs: one frame of resuming many NextFrame waits, and the life of a short task.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/task/Task.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

engine::Task WaitFramesForever() {
  for (;;) co_await engine::NextFrame();
}

engine::Task WaitSecondsForever() {
  for (;;) co_await engine::WaitSeconds(1e9);
}

engine::Task ShortTask(std::int64_t* counter) {
  ++*counter;
  co_return;
}

engine::Task ParentOfShortTask(std::int64_t* counter) { co_await ShortTask(counter); }

void AdvanceFrame(engine::TaskScheduler& scheduler, engine::FrameClock& clock) {
  ++clock.frame;
  clock.time += kFrameSeconds;
  clock.unscaledTime += kFrameSeconds;
  scheduler.SetClock(clock);
}

// One frame per iteration: every task is resumed and waits for the next frame again.
void BM_ResumeNextFrame(benchmark::State& state) {
  const auto taskCount = state.range(0);
  engine::TaskScheduler scheduler;
  engine::TaskRunner runner(scheduler);
  engine::FrameClock clock;
  for (std::int64_t i = 0; i < taskCount; ++i) runner.Start(WaitFramesForever());
  for (auto _ : state) {
    AdvanceFrame(scheduler, clock);
    scheduler.ResumeWaiting();
    scheduler.Flush();
  }
  if (scheduler.WaitingCount() != static_cast<std::size_t>(taskCount)) state.SkipWithError("tasks were lost");
  state.SetItemsProcessed(state.iterations() * taskCount);
  state.counters["tasks"] = static_cast<double>(taskCount);
}
BENCHMARK(BM_ResumeNextFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

// One frame per iteration in which every wait is tested and none is met.
void BM_TestUnmetWaits(benchmark::State& state) {
  const auto taskCount = state.range(0);
  engine::TaskScheduler scheduler;
  engine::TaskRunner runner(scheduler);
  engine::FrameClock clock;
  for (std::int64_t i = 0; i < taskCount; ++i) runner.Start(WaitSecondsForever());
  for (auto _ : state) {
    AdvanceFrame(scheduler, clock);
    scheduler.ResumeWaiting();
    scheduler.Flush();
  }
  state.SetItemsProcessed(state.iterations() * taskCount);
  state.counters["tasks"] = static_cast<double>(taskCount);
}
BENCHMARK(BM_TestUnmetWaits)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Start a task that ends in its first run, then flush its frame.
void BM_StartAndFinish(benchmark::State& state) {
  engine::TaskScheduler scheduler;
  engine::TaskRunner runner(scheduler);
  std::int64_t counter = 0;
  for (auto _ : state) {
    runner.Start(ShortTask(&counter));
    scheduler.Flush();
  }
  if (counter != state.iterations()) state.SkipWithError("a task did not run");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StartAndFinish)->Unit(benchmark::kNanosecond);

// The same with the short task awaited as an inline child.
void BM_StartAndFinishNested(benchmark::State& state) {
  engine::TaskScheduler scheduler;
  engine::TaskRunner runner(scheduler);
  std::int64_t counter = 0;
  for (auto _ : state) {
    runner.Start(ParentOfShortTask(&counter));
    scheduler.Flush();
  }
  if (counter != state.iterations()) state.SkipWithError("a task did not run");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StartAndFinishNested)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
