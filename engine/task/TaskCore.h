#pragma once

#include <coroutine>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace engine {
class TaskRunner;
class TaskScheduler;
}  // namespace engine

namespace engine::detail {

// State of one frame task shared by its Task copies, its handles and its runner. It outlives the
// coroutine frame, so a handle can still answer IsDone after the frame was destroyed.
struct TaskCore : std::enable_shared_from_this<TaskCore> {
  explicit TaskCore(std::coroutine_handle<> coroutine) : frame(coroutine) {}
  // A task that never started owns its frame; once started, the scheduler destroys it at a flush.
  ~TaskCore() {
    if (frame && !started) frame.destroy();
  }
  TaskCore(const TaskCore&) = delete;
  TaskCore& operator=(const TaskCore&) = delete;

  std::coroutine_handle<> frame;             // null once the scheduler destroyed it
  TaskScheduler* scheduler = nullptr;        // set when started
  TaskRunner* runner = nullptr;              // owning runner of a top-level task while it runs
  std::size_t runnerIndex = 0;               // slot in the runner's list
  TaskCore* parent = nullptr;                // task waiting inline for this one
  TaskCore* child = nullptr;                 // inline child this one waits for
  std::vector<std::function<void()>> onEnd;  // handle callbacks, run once when it ends
  std::exception_ptr error;                  // exception that escaped the body
  bool started = false;
  bool ended = false;  // finished or stopped
  bool stopped = false;
  bool childPending = false;  // suspended to let the driver run `child` for the first time
};

}  // namespace engine::detail
