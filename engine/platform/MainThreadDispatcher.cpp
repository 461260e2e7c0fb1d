/*
 * Collects callables under a mutex on any thread and runs them in batches on whichever thread
 * calls Drain, with m_anyPending letting an idle Drain return before it touches the lock.
 */
#include "engine/platform/MainThreadDispatcher.h"

#include <exception>
#include <utility>

#include "engine/platform/Log.h"

namespace engine {

MainThreadDispatcher& MainThreadDispatcher::Shared() {
  static MainThreadDispatcher dispatcher;
  return dispatcher;
}

void MainThreadDispatcher::Post(std::function<void()> fn) {
  if (!fn) {
    return;
  }
  std::lock_guard lock(m_mutex);
  m_pending.push_back(std::move(fn));
  m_anyPending.store(true);
}

std::size_t MainThreadDispatcher::Drain() {
  if (!m_anyPending.load()) return 0;
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(m_mutex);
    // Swapping under the lock and running after it is released lets posted work call Post itself
    // without deadlock; such an item lands in m_pending and sets the flag again.
    batch.swap(m_pending);
    m_anyPending.store(false);
  }
  for (std::function<void()>& fn : batch) {
    try {
      fn();
    } catch (const std::exception& error) {
      Log::Error("[MainThreadDispatcher] posted work threw an exception: {0}", error.what());
    } catch (...) {
      Log::Error("[MainThreadDispatcher] posted work threw an exception that is not a std::exception");
    }
  }
  return batch.size();
}

std::size_t MainThreadDispatcher::PendingCount() const {
  std::lock_guard lock(m_mutex);
  return m_pending.size();
}

}  // namespace engine
