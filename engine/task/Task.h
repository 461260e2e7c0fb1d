#pragma once

// Frame tasks: one-shot routines that the frame loop resumes frame by frame.
//
//   engine::Task MergeFlow(Squad* squad, int count) {
//     co_await engine::NextFrame();
//     co_await engine::WaitSeconds(0.5);
//     co_await engine::WaitUntil([squad] { return squad->IsReady(); });
//     co_await OtherFlow(squad);   // runs inline, continues when it ends
//   }
//   TaskHandle handle = runner.Start(MergeFlow(squad, 3));
//
// Rules for writing one:
// - Pass state in by-value parameters; they live in the coroutine frame. References and pointers
//   must outlive the task.
// - Never write a lambda coroutine that captures: the closure object dies at the first suspension
//   while the frame still refers to it. Write a free or member function instead. Lambdas given to
//   WaitUntil / WaitWhile are plain functions, not coroutines, and may capture.
// - A task can only co_await the waits of Waits.h, another Task, a TaskHandle, or a type whose
//   BindTo(detail::TaskCore&) returns one of those waits (the tween handle does).
// - A Task runs once. Starting or awaiting it again after it began returns at once.

#include <coroutine>
#include <exception>
#include <memory>
#include <utility>

#include "engine/task/TaskCore.h"

namespace engine {

class Task;

namespace detail {

// What a frame task may co_await: anything that binds itself to the awaiting task.
template <class T>
concept FrameTaskAwaitable = requires(T&& awaitable, TaskCore& core) {
  std::forward<T>(awaitable).BindTo(core);
};

struct TaskPromise {
  Task get_return_object();
  // Lazy: the runner decides when the body first runs.
  std::suspend_always initial_suspend() const noexcept { return {}; }
  // Stays suspended at its end so that the driver, not the frame itself, ends it and destroys it later.
  std::suspend_always final_suspend() const noexcept { return {}; }
  void return_void() const noexcept {}
  // Kept for the scheduler, which reports it once the body has left the frame.
  void unhandled_exception() noexcept { core->error = std::current_exception(); }

  // Gives every wait access to its task, so it can queue itself and notice a stop.
  template <class A>
  auto await_transform(A&& awaitable) {
    static_assert(FrameTaskAwaitable<A>,
                  "a frame task can only co_await NextFrame, WaitSeconds, WaitSecondsRealtime, "
                  "WaitUntil, WaitWhile, a Task, a TaskHandle or a type with BindTo");
    return std::forward<A>(awaitable).BindTo(*core);
  }

  TaskCore* core = nullptr;
};

// co_await on a Task: runs it inline as a child of the awaiting task.
class ChildTaskWait {
 public:
  ChildTaskWait(TaskCore& awaiting, std::shared_ptr<TaskCore> child)
      : m_awaiting(&awaiting), m_child(std::move(child)) {}
  // A task that already began (or none) has nothing to run; a stopped awaiter suspends for good.
  bool await_ready() const noexcept { return !m_awaiting->stopped && (!m_child || m_child->started); }
  // Marks the child for the driver, which resumes it: never resumed from here.
  void await_suspend(std::coroutine_handle<>) const noexcept;
  void await_resume() const noexcept {}

 private:
  TaskCore* m_awaiting;
  std::shared_ptr<TaskCore> m_child;
};

}  // namespace detail

// A frame task: the return type of a coroutine. Copies share one routine.
class [[nodiscard]] Task {
 public:
  using promise_type = detail::TaskPromise;

  // An empty task, already done.
  Task() = default;

  // True once it ran to its end or was stopped.
  bool IsDone() const { return !m_core || m_core->ended; }

  // Used by the promise when another task awaits this one.
  detail::ChildTaskWait BindTo(detail::TaskCore& awaiting) const { return {awaiting, m_core}; }

 private:
  friend struct detail::TaskPromise;
  friend class TaskRunner;

  explicit Task(std::shared_ptr<detail::TaskCore> core) : m_core(std::move(core)) {}

  std::shared_ptr<detail::TaskCore> m_core;
};

inline Task detail::TaskPromise::get_return_object() {
  auto shared = std::make_shared<TaskCore>(std::coroutine_handle<TaskPromise>::from_promise(*this));
  core = shared.get();
  return Task(std::move(shared));
}

inline void detail::ChildTaskWait::await_suspend(std::coroutine_handle<>) const noexcept {
  if (m_awaiting->stopped) return;
  m_child->started = true;
  m_child->scheduler = m_awaiting->scheduler;
  m_child->parent = m_awaiting;
  m_awaiting->child = m_child.get();
  m_awaiting->childPending = true;
}

}  // namespace engine

// Task.h is the one include code needs for frame tasks: the rest of the library follows. These come
// last because they build on Task.
#include "engine/task/FrameClock.h"
#include "engine/task/TaskHandle.h"
#include "engine/task/TaskRunner.h"
#include "engine/task/TaskScheduler.h"
#include "engine/task/Waits.h"
