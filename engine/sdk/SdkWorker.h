#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

// The one thread of a desktop client library: runs jobs when they fall due, in due order (jobs
// due together run in the order posted). Client libraries answer their callers from here, never
// from the caller's thread, the way the phone libraries do.
class SdkWorker {
 public:
  // Starts the thread; `name` appears in the log line of a job that throws.
  explicit SdkWorker(std::string name);
  // Runs the jobs already due (so queued writes reach their files), drops those due later, refuses
  // new ones, and joins the thread.
  ~SdkWorker();
  SdkWorker(const SdkWorker&) = delete;
  SdkWorker& operator=(const SdkWorker&) = delete;

  // Queues a job to run once `delaySeconds` of real time have passed (0 or less: as soon as
  // possible). Callable from any thread, including from a job; ignored once destruction began.
  void Post(std::function<void()> job, double delaySeconds = 0.0);

  // Blocks until no job that is due is queued or running, or until the time-out; true when idle.
  // Jobs that fall due later do not count, so a periodic job never keeps it waiting.
  bool WaitIdle(double timeoutSeconds);

  // True once destruction began; long jobs check it to give up early.
  bool IsStopping() const;

 private:
  using Clock = std::chrono::steady_clock;
  struct Job {
    Clock::time_point due;
    std::uint64_t order;
    std::function<void()> run;
  };

  void Loop();
  bool HasDueJobLocked(Clock::time_point now) const;
  Job PopFirstLocked();
  void RunGuarded(Job& job);

  std::string m_name;
  mutable std::mutex m_mutex;
  std::condition_variable m_wake;
  std::condition_variable m_idle;
  std::vector<Job> m_jobs;  // kept sorted by (due, order)
  std::uint64_t m_nextOrder = 0;
  bool m_running = false;
  bool m_stopping = false;
  std::thread m_thread;
};

}  // namespace engine
