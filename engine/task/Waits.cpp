/*
 * Turns a co_await on frames, time or a condition into an entry in the scheduler's queue. The free
 * functions build a wait that belongs to no task yet; BindTo ties it to the awaiting task and must
 * come first, since the await methods dereference m_task unchecked. Unless the task is stopped,
 * await_suspend then queues the start frame together with the goal of the wait.
 */
#include "engine/task/Waits.h"

#include <utility>

#include "engine/task/TaskScheduler.h"
#include "engine/task/WaitEntry.h"

namespace engine {

namespace {

// Negative and NaN durations mean "as soon as possible" rather than a wait that never ends.
double ClampSeconds(double seconds) { return seconds > 0.0 ? seconds : 0.0; }

}  // namespace

TimeWait NextFrame() { return {TimeWait::Clock::Frame, 0.0}; }

TimeWait WaitSeconds(double seconds) { return {TimeWait::Clock::Scaled, ClampSeconds(seconds)}; }

TimeWait WaitSecondsRealtime(double seconds) { return {TimeWait::Clock::Unscaled, ClampSeconds(seconds)}; }

ConditionWait WaitUntil(std::function<bool()> condition) { return {std::move(condition), true}; }

ConditionWait WaitWhile(std::function<bool()> condition) { return {std::move(condition), false}; }

TimeWait TimeWait::BindTo(detail::TaskCore& awaiting) const {
  TimeWait bound = *this;
  bound.m_task = &awaiting;
  return bound;
}

void TimeWait::await_suspend(std::coroutine_handle<>) const {
  if (m_task->stopped) return;
  TaskScheduler& scheduler = *m_task->scheduler;
  const FrameClock& clock = scheduler.Clock();
  detail::WaitEntry entry;
  entry.task = m_task;
  entry.frame = clock.frame;
  switch (m_clock) {
    case Clock::Frame:
      entry.kind = detail::WaitKind::NextFrame;
      break;
    case Clock::Scaled:
      entry.kind = detail::WaitKind::ScaledTime;
      // The goal is an absolute clock value: WaitSeconds(2.5) begun at time 10.0 waits for 12.5.
      entry.until = clock.time + m_seconds;
      break;
    case Clock::Unscaled:
      entry.kind = detail::WaitKind::UnscaledTime;
      entry.until = clock.unscaledTime + m_seconds;
      break;
  }
  scheduler.Enqueue(entry);
}

ConditionWait ConditionWait::BindTo(detail::TaskCore& awaiting) const& {
  ConditionWait bound = *this;
  bound.m_task = &awaiting;
  return bound;
}

ConditionWait ConditionWait::BindTo(detail::TaskCore& awaiting) && {
  m_task = &awaiting;
  return std::move(*this);
}

bool ConditionWait::await_ready() const {
  // Returning false leaves the condition uncalled and lets await_suspend park the stopped task
  // without an entry.
  if (m_task->stopped) return false;
  return !m_condition || m_condition() == m_resumeWhen;
}

void ConditionWait::await_suspend(std::coroutine_handle<>) const {
  if (m_task->stopped) return;
  TaskScheduler& scheduler = *m_task->scheduler;
  detail::WaitEntry entry;
  entry.task = m_task;
  entry.frame = scheduler.Clock().frame;
  entry.kind = detail::WaitKind::Condition;
  entry.resumeWhen = m_resumeWhen;
  // The entry points into this object, so it must neither move nor die while the entry is in use.
  entry.condition = &m_condition;
  scheduler.Enqueue(entry);
}

}  // namespace engine
