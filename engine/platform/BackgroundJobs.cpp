/*
 * Runs submitted jobs on the shared thread pool, at once or held for later. In Free mode Submit
 * hands the job straight to the pool; otherwise it joins a mutex-guarded queue, which
 * RunPendingAndWait empties one batch at a time and RunAllPending empties until nothing is left.
 */
#include "engine/platform/BackgroundJobs.h"

#include <atomic>
#include <future>
#include <mutex>
#include <vector>

#include "engine/platform/ThreadPool.h"

namespace engine {
namespace {

struct JobQueue {
  std::mutex mutex;
  std::vector<std::function<void()>> pending;
  std::atomic<bool> anyPending{false};  // set with `pending` non-empty, under the lock
  std::atomic<BackgroundJobs::Mode> mode{BackgroundJobs::Mode::Free};
};

JobQueue& Queue() {
  static JobQueue queue;
  return queue;
}

}  // namespace

void BackgroundJobs::SetMode(Mode mode) { Queue().mode.store(mode); }

BackgroundJobs::Mode BackgroundJobs::GetMode() { return Queue().mode.load(); }

void BackgroundJobs::Submit(std::function<void()> job) {
  JobQueue& queue = Queue();
  if (queue.mode.load() == Mode::Free) {
    ThreadPool::Shared().Submit(std::move(job));
    return;
  }
  std::lock_guard lock(queue.mutex);
  queue.pending.push_back(std::move(job));
  queue.anyPending.store(true);
}

// The mode is not checked, so jobs held before a switch to Free still run.
void BackgroundJobs::RunPendingAndWait() {
  JobQueue& queue = Queue();
  if (!queue.anyPending.load()) return;  // the usual frame: nothing held, no lock taken
  std::vector<std::function<void()>> jobs;
  {
    std::lock_guard lock(queue.mutex);
    // Swapping the batch out lets jobs run without the lock, so a job may itself call Submit.
    jobs.swap(queue.pending);
    queue.anyPending.store(false);
  }
  std::vector<std::future<void>> running;
  running.reserve(jobs.size());
  for (auto& job : jobs) running.push_back(ThreadPool::Shared().Run(std::move(job)));
  for (auto& done : running) done.wait();
}

void BackgroundJobs::RunAllPending() {
  JobQueue& queue = Queue();
  for (;;) {
    {
      std::lock_guard lock(queue.mutex);
      if (queue.pending.empty()) return;
    }
    RunPendingAndWait();
  }
}

}  // namespace engine
