#pragma once

// The waits a frame task can co_await. Every wait begun in a frame is tested at the earliest in the
// TaskScheduler::ResumeWaiting call of a later frame; waiting tasks resume in the order they began.

#include <coroutine>
#include <cstdint>
#include <functional>

#include "engine/task/TaskCore.h"

namespace engine {

// A wait measured in frames or seconds; needs no allocation.
class TimeWait {
 public:
  enum class Clock : std::uint8_t { Frame, Scaled, Unscaled };

  TimeWait(Clock clock, double seconds) : m_clock(clock), m_seconds(seconds) {}

  // Used by the promise to tie the wait to the awaiting task.
  TimeWait BindTo(detail::TaskCore& awaiting) const;

  bool await_ready() const noexcept { return false; }
  // Queues the task; a stopped task stays suspended until its frame is destroyed.
  void await_suspend(std::coroutine_handle<>) const;
  void await_resume() const noexcept {}

 private:
  Clock m_clock;
  double m_seconds;
  detail::TaskCore* m_task = nullptr;
};

// A wait on a condition that is tested at the co_await first.
class ConditionWait {
 public:
  ConditionWait(std::function<bool()> condition, bool resumeWhen)
      : m_condition(std::move(condition)), m_resumeWhen(resumeWhen) {}

  // Used by the promise to tie the wait to the awaiting task.
  ConditionWait BindTo(detail::TaskCore& awaiting) const&;
  ConditionWait BindTo(detail::TaskCore& awaiting) &&;

  // An empty condition counts as met.
  bool await_ready() const;
  // Queues the task with a pointer to the condition, which lives in the waiting frame.
  void await_suspend(std::coroutine_handle<>) const;
  void await_resume() const noexcept {}

 private:
  std::function<bool()> m_condition;
  bool m_resumeWhen;
  detail::TaskCore* m_task = nullptr;
};

// Resumes in the next frame.
TimeWait NextFrame();
// Resumes once `seconds` of scaled game time have passed (0 or less: the next frame).
TimeWait WaitSeconds(double seconds);
// Resumes once `seconds` of real time have passed, ignoring the time scale.
TimeWait WaitSecondsRealtime(double seconds);
// Goes on at once if `condition` holds, otherwise resumes in the first later frame in which it does.
ConditionWait WaitUntil(std::function<bool()> condition);
// Goes on at once unless `condition` holds, otherwise resumes in the first later frame in which it does not.
ConditionWait WaitWhile(std::function<bool()> condition);

}  // namespace engine
