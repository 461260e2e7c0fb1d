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
}

void BackgroundJobs::RunPendingAndWait() {
  JobQueue& queue = Queue();
  std::vector<std::function<void()>> jobs;
  {
    std::lock_guard lock(queue.mutex);
    jobs.swap(queue.pending);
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
