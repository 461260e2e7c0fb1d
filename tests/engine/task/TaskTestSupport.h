#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/task/Task.h"

namespace tasktest {

// Records what tasks did as "<what>@<frame>", so tests can assert order and timing at once.
struct Recorder {
  const engine::TaskScheduler* scheduler = nullptr;
  std::vector<std::string> events;

  void Mark(const std::string& what) {
    events.push_back(what + "@" + std::to_string(scheduler->Clock().frame));
  }
};

// A stand-in for the frame loop: a clock, the scheduler and one runner.
class TaskFixture : public ::testing::Test {
 protected:
  TaskFixture() {
    recorder.scheduler = &scheduler;
    scheduler.SetClock(clock);
  }

  // Start of a frame: the clock moves on. Tasks started now run before the frame's ResumeWaiting,
  // as tasks started from update hooks do.
  void BeginFrame(double delta = 0.25, double unscaledDelta = 0.25) {
    ++clock.frame;
    clock.time += delta;
    clock.unscaledTime += unscaledDelta;
    scheduler.SetClock(clock);
  }
  // End of a frame: waiting tasks resume, finished frames go.
  void EndFrame() {
    scheduler.ResumeWaiting();
    scheduler.Flush();
  }
  void Frame(double delta = 0.25, double unscaledDelta = 0.25) {
    BeginFrame(delta, unscaledDelta);
    EndFrame();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }

  std::vector<std::string>& Events() { return recorder.events; }

  engine::FrameClock clock;
  engine::TaskScheduler scheduler;
  engine::TaskRunner runner{scheduler};
  Recorder recorder;
};

// Stands for the state a task keeps in its frame: use_count() tells whether the frame still exists.
using Probe = std::shared_ptr<int>;

inline Probe MakeProbe() { return std::make_shared<int>(0); }

inline bool FrameAlive(const Probe& probe) { return probe.use_count() > 1; }

// Marks "<name>1", "<name>2", ... once a frame until stopped; `probe` lives in its frame.
inline engine::Task Ticker(Recorder* recorder, std::string name, [[maybe_unused]] Probe probe) {
  for (int i = 1;; ++i) {
    co_await engine::NextFrame();
    recorder->Mark(name + std::to_string(i));
  }
}

}  // namespace tasktest
