#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

// A fixed set of worker threads running queued jobs in submission order (several at once).
// Destroying the pool finishes every queued job, then joins the workers.
class ThreadPool {
 public:
  // Starts workerCount workers (at least one).
  explicit ThreadPool(std::size_t workerCount = DefaultWorkerCount());
  // Finishes queued jobs and joins the workers.
  ~ThreadPool();
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;

  // The process-wide pool, started on first use.
  static ThreadPool& Shared();
  // Hardware concurrency, at least 2.
  static std::size_t DefaultWorkerCount();

  // Queues a job; an exception it throws is logged as an error and dropped.
  void Submit(std::function<void()> job);

  // Queues fn and returns a future of its result; an exception it throws is kept in the future.
  template <typename Fn>
  auto Run(Fn&& fn) -> std::future<std::invoke_result_t<std::decay_t<Fn>&>> {
    using Result = std::invoke_result_t<std::decay_t<Fn>&>;
    // packaged_task is move-only and std::function needs a copyable callable, hence the shared_ptr.
    auto task = std::make_shared<std::packaged_task<Result()>>(std::forward<Fn>(fn));
    std::future<Result> future = task->get_future();
    Submit([task] { (*task)(); });
    return future;
  }

  // Blocks until no job is queued or running. Never call it from one of this pool's jobs.
  void WaitIdle();

  // Number of worker threads.
  std::size_t WorkerCount() const { return m_workers.size(); }

 private:
  void WorkerLoop();

  std::mutex m_mutex;
  std::condition_variable m_jobReady;
  std::condition_variable m_idle;
  std::deque<std::function<void()>> m_jobs;
  std::size_t m_running = 0;
  bool m_stopping = false;
  std::vector<std::thread> m_workers;
};

}  // namespace engine
