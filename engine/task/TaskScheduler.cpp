#include "engine/task/TaskScheduler.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "engine/task/TaskRunner.h"

namespace engine {

using detail::TaskCore;
using detail::WaitEntry;
using detail::WaitKind;

namespace {

void WriteToStderr(const std::string& message) {
  std::fprintf(stderr, "[TaskScheduler] %s\n", message.c_str());
}

std::string Describe(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& exception) {
    return exception.what();
  } catch (...) {
    return "an exception that is not a std::exception";
  }
}

bool IsLive(const WaitEntry& entry) { return !entry.task->stopped; }

}  // namespace

TaskScheduler::TaskScheduler() : m_errorHandler(WriteToStderr) {}

TaskScheduler::~TaskScheduler() {
  // Runners that outlive us must not reach back; their tasks end here.
  while (!m_runners.empty()) m_runners.back()->DetachFromScheduler();
  m_running = 0;
  m_resuming = false;
  Flush();
}

void TaskScheduler::ResumeWaiting() {
  if (m_resuming || m_running > 0) return;  // called from inside a task: the frame's pass is already on
  m_resuming = true;
  // Waits begun during the pass land in the emptied m_queue, so they are not tested again now.
  m_passing.swap(m_queue);
  m_passKept = 0;
  // m_passing is neither grown nor purged during the pass (new waits go to m_queue, purges wait
  // for the pass to end), so an entry is read in place and moved only when an earlier one left.
  for (m_passNext = 0; m_passNext < m_passing.size();) {
    const std::size_t at = m_passNext++;
    const WaitEntry& entry = m_passing[at];
    if (entry.task->stopped) continue;
    const bool met = TestEntry(entry);
    if (entry.task->stopped) continue;  // the condition stopped it, or it threw
    if (!met) {
      if (m_passKept != at) m_passing[m_passKept] = entry;
      ++m_passKept;
      continue;
    }
    Run(entry.task);
  }
  // Unmet waits keep their place; tasks that began waiting during the pass follow in order.
  m_passing.resize(m_passKept);
  m_passing.insert(m_passing.end(), m_queue.begin(), m_queue.end());
  m_queue.swap(m_passing);
  m_passing.clear();
  m_passKept = 0;
  m_passNext = 0;
  m_resuming = false;
  Flush();
}

void TaskScheduler::Flush() {
  // Never destroy a frame that may be on the stack, nor while a pass holds pointers into frames.
  if (m_running > 0 || m_resuming || m_flushing) return;
  m_flushing = true;
  // Destroying a frame runs its locals' destructors, which may stop more tasks: loop until calm.
  while (!m_ended.empty()) {
    PurgeStoppedWaits();
    m_dying.swap(m_ended);
    for (const CorePtr& core : m_dying) {
      std::coroutine_handle<> frame = std::exchange(core->frame, nullptr);
      if (frame) frame.destroy();
    }
    m_dying.clear();
  }
  PurgeStoppedWaits();
  m_flushing = false;
  RunEndCallbacks();
}

void TaskScheduler::SetErrorHandler(std::function<void(const std::string&)> handler) {
  m_errorHandler = handler ? std::move(handler) : WriteToStderr;
}

std::size_t TaskScheduler::WaitingCount() const {
  std::size_t count = static_cast<std::size_t>(std::count_if(m_queue.begin(), m_queue.end(), IsLive));
  if (m_resuming) {
    const auto begin = m_passing.begin();
    count += static_cast<std::size_t>(std::count_if(begin, begin + m_passKept, IsLive));
    count += static_cast<std::size_t>(std::count_if(begin + m_passNext, m_passing.end(), IsLive));
  }
  return count;
}

void TaskScheduler::Attach(TaskRunner& runner) {
  runner.m_schedulerIndex = m_runners.size();
  m_runners.push_back(&runner);
}

void TaskScheduler::Detach(TaskRunner& runner) {
  const std::size_t index = runner.m_schedulerIndex;
  m_runners[index] = m_runners.back();
  m_runners[index]->m_schedulerIndex = index;
  m_runners.pop_back();
}

void TaskScheduler::Run(TaskCore* task) {
  ++m_running;
  // A trampoline: children and parents are resumed from this loop, so nesting costs no stack.
  while (task) {
    task->frame.resume();
    task = AfterResume(*task);
  }
  --m_running;
}

TaskCore* TaskScheduler::AfterResume(TaskCore& task) {
  if (task.childPending) {
    task.childPending = false;
    return task.child;
  }
  if (!task.frame.done()) return nullptr;  // queued itself, or stopped at a suspension
  if (task.error) {
    ReportError("a frame task ended by an exception", task.error);
    task.error = nullptr;
  }
  if (task.stopped) return nullptr;  // ended when it was stopped
  // Unlink first: end callbacks may stop the parent's chain, which must not reach this task again.
  TaskCore* parent = std::exchange(task.parent, nullptr);
  if (parent) parent->child = nullptr;
  Finish(task);
  return parent && !parent->stopped ? parent : nullptr;
}

void TaskScheduler::Finish(TaskCore& task) {
  task.ended = true;
  CorePtr owned = task.runner ? task.runner->Remove(task) : task.shared_from_this();
  task.runner = nullptr;
  m_ended.push_back(std::move(owned));
  CollectEndCallbacks(task);
  RunEndCallbacks();
}

void TaskScheduler::StopChain(TaskCore& top) {
  if (top.ended) return;
  TaskCore* leaf = &top;
  while (leaf->child) leaf = leaf->child;
  // Leaves first, so a child's frame goes before the parent frame it may refer to.
  for (TaskCore* task = leaf;; task = task->parent) {
    task->ended = true;
    task->stopped = true;
    task->runner = nullptr;
    task->childPending = false;
    m_ended.push_back(task->shared_from_this());
    CollectEndCallbacks(*task);
    if (task == &top) break;
  }
  m_needsPurge = true;
}

void TaskScheduler::StopOwnerOf(TaskCore& task) {
  TaskCore* top = &task;
  while (top->parent) top = top->parent;
  if (top->runner) {
    top->runner->Stop(*top);
    return;
  }
  StopChain(*top);
  RunEndCallbacks();
}

void TaskScheduler::CollectEndCallbacks(TaskCore& task) {
  for (auto& callback : task.onEnd) m_endCallbacks.push_back(std::move(callback));
  task.onEnd.clear();
}

void TaskScheduler::RunEndCallbacks() {
  // A callback may end more tasks; their callbacks join the loop instead of nesting.
  if (m_flushing || m_callingBack) return;
  m_callingBack = true;
  while (!m_endCallbacks.empty()) {
    std::vector<std::function<void()>> batch;
    batch.swap(m_endCallbacks);
    for (auto& callback : batch) {
      try {
        callback();
      } catch (...) {
        ReportError("a task end callback threw", std::current_exception());
      }
    }
  }
  m_callingBack = false;
}

bool TaskScheduler::IsMet(const WaitEntry& entry) const {
  // A timed wait counts as over within a microsecond of its end: a duration given in single
  // precision (0.3f is 0.30000001 s) and a clock summed from frame times are both a hair off, and
  // without the tolerance a 0.3 s wait at 60 frames a second would last 19 frames, not 18.
  constexpr double kTimeTolerance = 1e-6;
  if (m_clock.frame <= entry.frame) return false;
  switch (entry.kind) {
    case WaitKind::NextFrame:
      return true;
    case WaitKind::ScaledTime:
      return m_clock.time + kTimeTolerance >= entry.until;
    case WaitKind::UnscaledTime:
      return m_clock.unscaledTime + kTimeTolerance >= entry.until;
    case WaitKind::Condition:
      return (*entry.condition)() == entry.resumeWhen;
    case WaitKind::TaskEnd:
      return entry.awaited->ended;
  }
  return true;
}

bool TaskScheduler::TestEntry(const WaitEntry& entry) {
  try {
    return IsMet(entry);
  } catch (...) {
    ReportError("a frame task's wait condition threw; the task is stopped", std::current_exception());
    StopOwnerOf(*entry.task);
    return false;
  }
}

void TaskScheduler::PurgeStoppedWaits() {
  if (!m_needsPurge) return;
  std::erase_if(m_queue, [](const WaitEntry& entry) { return entry.task->stopped; });
  m_needsPurge = false;
}

void TaskScheduler::ReportError(const std::string& what, const std::exception_ptr& error) {
  const std::string message = what + ": " + Describe(error);
  try {
    m_errorHandler(message);
  } catch (...) {
    WriteToStderr(message);
  }
}

}  // namespace engine
