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
//
// Two kinds of job: answers (Post), which the callers can see (callbacks, state that they poll),
// and background work (PostBackground: file writes, transfer steps), which they cannot.
// Delays count in real time, or, for reproducible (headless) runs, in simulated time that only
// AdvanceTime moves on. In simulated time an answer posted from another thread or from background
// work waits for the next AdvanceTime even when it is due at once, and AdvanceTime returns only
// after every released answer that is due has run, with the answers those post in turn: the frame
// on which an answer arrives never depends on the machine's speed. Background work runs at once in
// both modes and is not waited for.
class SdkWorker {
 public:
  enum class TimeMode {
    Real,       // delays are steady-clock seconds; jobs run whenever they fall due
    Simulated,  // delays are seconds passed to AdvanceTime; answers run inside AdvanceTime or WaitIdle
  };

  // Starts the thread; `name` appears in the log line of a job that throws.
  explicit SdkWorker(std::string name, TimeMode mode = TimeMode::Real);
  // Runs the jobs already due (so queued writes reach their files), drops those due later, refuses
  // new ones, and joins the thread.
  ~SdkWorker();
  SdkWorker(const SdkWorker&) = delete;
  SdkWorker& operator=(const SdkWorker&) = delete;

  // Queues an answer to run once `delaySeconds` have passed (0 or less: as soon as possible; in
  // simulated time, see the class comment). Callable from any thread, including from a job;
  // ignored once destruction began.
  void Post(std::function<void()> job, double delaySeconds = 0.0);
  // Queues background work to run as soon as the thread is free, in either mode. Callable from any
  // thread; ignored once destruction began.
  void PostBackground(std::function<void()> job);

  // Simulated time: moves the clock on by `seconds`, releases the answers posted before this call,
  // and blocks until every released answer then due has run, with the due answers that they post,
  // or until the time-out; true when they all ran. Real time: nothing to do, true.
  bool AdvanceTime(double seconds, double timeoutSeconds);

  // Blocks until no job that is due is queued or running, or until the time-out; true when idle.
  // Jobs that fall due later do not count, so a periodic job never keeps it waiting. In simulated
  // time it also lets the due jobs posted since the last AdvanceTime run.
  bool WaitIdle(double timeoutSeconds);

  // True once destruction began; long jobs check it to give up early.
  bool IsStopping() const;

  // How the delays are counted.
  TimeMode Mode() const { return m_mode; }
  // Seconds that AdvanceTime has moved the simulated clock on (0 in real time).
  double SimulatedSeconds() const;

 private:
  using Clock = std::chrono::steady_clock;
  struct Job {
    Clock::time_point due;
    std::uint64_t order;
    std::function<void()> run;
    bool answer = true;
    bool held = false;  // simulated time: an answer waiting for the next release
  };
  enum class Waited { Everything, Answers };

  void Enqueue(std::function<void()> job, double delaySeconds, bool answer);
  void Loop();
  Clock::time_point NowLocked() const;
  std::vector<Job>::iterator FindRunnableLocked(Waited kind);
  bool IsIdleLocked(Waited kind);
  void ReleaseHeldLocked();
  bool WaitLocked(std::unique_lock<std::mutex>& lock, double timeoutSeconds, Waited kind);
  void RunGuarded(Job& job);

  const std::string m_name;
  const TimeMode m_mode;
  mutable std::mutex m_mutex;
  std::condition_variable m_wake;
  std::condition_variable m_idle;
  std::vector<Job> m_jobs;  // kept sorted by (due, order)
  std::uint64_t m_nextOrder = 0;
  Clock::duration m_simulated{};  // simulated time since the start
  bool m_running = false;
  bool m_runningAnswer = false;
  bool m_stopping = false;
  std::thread::id m_threadId;
  std::thread m_thread;
};

}  // namespace engine
