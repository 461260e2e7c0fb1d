#pragma once

#include <cstdint>
#include <functional>

#include "engine/task/TaskCore.h"

namespace engine::detail {

enum class WaitKind : std::uint8_t { NextFrame, ScaledTime, UnscaledTime, Condition, TaskEnd };

// One waiting task in the scheduler's queue. Plain data, so the queue moves without allocating;
// the pointers refer to the waiting coroutine frame or to state it keeps alive.
struct WaitEntry {
  TaskCore* task = nullptr;
  std::uint64_t frame = 0;  // frame in which the wait began
  WaitKind kind = WaitKind::NextFrame;
  bool resumeWhen = true;  // Condition: the value that lets the task go on
  double until = 0.0;      // ScaledTime / UnscaledTime: clock value to reach
  const std::function<bool()>* condition = nullptr;
  const TaskCore* awaited = nullptr;  // TaskEnd
};

}  // namespace engine::detail
