/*
 * Waits on a task go through the scheduler's queue, stops through the owning runner.
 */
#include "engine/task/TaskHandle.h"

#include <utility>

#include "engine/task/TaskRunner.h"
#include "engine/task/TaskScheduler.h"

namespace engine {

void detail::TaskEndWait::await_suspend(std::coroutine_handle<>) const {
  if (m_awaiting->stopped) return;
  TaskScheduler& scheduler = *m_awaiting->scheduler;
  WaitEntry entry;
  entry.task = m_awaiting;
  entry.frame = scheduler.Clock().frame;
  entry.kind = WaitKind::TaskEnd;
  // The raw pointer stays valid because the suspended frame holds this wait, which shares
  // ownership.
  entry.awaited = m_awaited.get();
  scheduler.Enqueue(entry);
}

void TaskHandle::Stop() {
  if (!IsRunning() || !m_core->runner) return;
  m_core->runner->Stop(*m_core);
}

void TaskHandle::OnEnd(std::function<void()> callback) {
  if (!callback) return;
  // Also catches an empty handle, which has no core to store the callback.
  if (IsDone()) {
    callback();
    return;
  }
  m_core->onEnd.push_back(std::move(callback));
}

}  // namespace engine
