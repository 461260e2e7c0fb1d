#pragma once

#include <coroutine>
#include <functional>
#include <memory>

#include "engine/task/TaskCore.h"

namespace engine {

namespace detail {

// co_await on a TaskHandle: waits until that task ended.
class TaskEndWait {
 public:
  TaskEndWait(TaskCore& awaiting, std::shared_ptr<TaskCore> awaited)
      : m_awaiting(&awaiting), m_awaited(std::move(awaited)) {}
  // No suspension when it already ended; a stopped awaiter suspends for good.
  bool await_ready() const noexcept { return !m_awaiting->stopped && (!m_awaited || m_awaited->ended); }
  // Queues the awaiting task; it is resumed by ResumeWaiting, never from the other task's end.
  void await_suspend(std::coroutine_handle<>) const;
  void await_resume() const noexcept {}

 private:
  TaskCore* m_awaiting;
  std::shared_ptr<TaskCore> m_awaited;
};

}  // namespace detail

// Refers to a started task. Holds only the small shared state, so it may outlive the task's frame.
class TaskHandle {
 public:
  // A handle that refers to no task: already done.
  TaskHandle() = default;

  // Stops the task and the inline children it waits for; nothing once it ended.
  void Stop();
  // True while the task neither finished nor was stopped.
  bool IsRunning() const { return m_core && !m_core->ended; }
  // True once the task finished or was stopped.
  bool IsDone() const { return !IsRunning(); }
  // Runs `callback` once when the task ends, from the scheduler rather than from inside the task's
  // frame; at once if it already ended.
  void OnEnd(std::function<void()> callback);

  // Used by the promise when a task awaits this handle.
  detail::TaskEndWait BindTo(detail::TaskCore& awaiting) const { return {awaiting, m_core}; }

 private:
  friend class TaskRunner;

  explicit TaskHandle(std::shared_ptr<detail::TaskCore> core) : m_core(std::move(core)) {}

  std::shared_ptr<detail::TaskCore> m_core;
};

}  // namespace engine
