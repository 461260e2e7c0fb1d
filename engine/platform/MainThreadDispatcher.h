#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Hands work from any thread to the main thread, which runs it at its next Drain().
class MainThreadDispatcher {
 public:
  MainThreadDispatcher() = default;
  MainThreadDispatcher(const MainThreadDispatcher&) = delete;
  MainThreadDispatcher& operator=(const MainThreadDispatcher&) = delete;

  // The process-wide dispatcher, drained once per frame by the frame loop.
  static MainThreadDispatcher& Shared();

  // Queues fn to run on the main thread; callable from any thread.
  void Post(std::function<void()> fn);

  // Runs, in order, everything posted before this call began; work posted meanwhile waits for the
  // next drain. An exception thrown by one item is logged and the rest still run. Returns how many ran.
  std::size_t Drain();

  // Number of items waiting for a drain.
  std::size_t PendingCount() const;

 private:
  mutable std::mutex m_mutex;
  std::vector<std::function<void()>> m_pending;
  // Set with m_pending non-empty, under the lock: an empty drain, the usual frame, takes no lock.
  std::atomic<bool> m_anyPending{false};
};

}  // namespace engine
