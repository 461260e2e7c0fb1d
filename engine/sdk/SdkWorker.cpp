#include "engine/sdk/SdkWorker.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/platform/Log.h"

namespace engine {
namespace {

// Simulated frames add up in whole nanoseconds: six 1/60 s frames may come out a few nanoseconds
// short of 0.1 s. The margin keeps such a job due on the frame where the game's clock says it is.
constexpr std::chrono::microseconds kSimulatedMargin{1};

std::chrono::steady_clock::duration DelayFrom(double seconds) {
  if (!(seconds > 0.0)) return {};
  // A day is far longer than any stand-in delay; the cap keeps the conversion from overflowing.
  const double bounded = std::min(seconds, 86400.0);
  return std::chrono::round<std::chrono::steady_clock::duration>(std::chrono::duration<double>(bounded));
}

}  // namespace

SdkWorker::SdkWorker(std::string name, TimeMode mode) : m_name(std::move(name)), m_mode(mode) {
  std::lock_guard lock(m_mutex);
  m_thread = std::thread([this] { Loop(); });
  m_threadId = m_thread.get_id();
}

SdkWorker::~SdkWorker() {
  {
    std::lock_guard lock(m_mutex);
    m_stopping = true;
    ReleaseHeldLocked();  // queued writes are due, whether or not a frame released them yet
  }
  m_wake.notify_all();
  m_thread.join();
}

void SdkWorker::Post(std::function<void()> job, double delaySeconds) {
  Enqueue(std::move(job), delaySeconds, true);
}

void SdkWorker::PostBackground(std::function<void()> job) { Enqueue(std::move(job), 0.0, false); }

void SdkWorker::Enqueue(std::function<void()> job, double delaySeconds, bool answer) {
  if (!job) return;
  {
    std::lock_guard lock(m_mutex);
    if (m_stopping) return;
    // An answer's own follow-ups belong to the release that runs it; any other answer waits for
    // the next, so that when it runs never depends on how fast the posting thread was.
    const bool fromAnswer = std::this_thread::get_id() == m_threadId && m_runningAnswer;
    const bool held = answer && m_mode == TimeMode::Simulated && !fromAnswer;
    Job entry{NowLocked() + DelayFrom(delaySeconds), m_nextOrder++, std::move(job), answer, held};
    auto at = std::upper_bound(m_jobs.begin(), m_jobs.end(), entry, [](const Job& a, const Job& b) {
      return a.due < b.due || (a.due == b.due && a.order < b.order);
    });
    m_jobs.insert(at, std::move(entry));
  }
  m_wake.notify_all();
}

bool SdkWorker::AdvanceTime(double seconds, double timeoutSeconds) {
  if (m_mode == TimeMode::Real) return true;
  std::unique_lock lock(m_mutex);
  m_simulated += DelayFrom(seconds);
  ReleaseHeldLocked();
  // Most frames nothing falls due: the worker is left asleep (waking it costs two switches).
  if (IsIdleLocked(Waited::Answers)) return true;
  m_wake.notify_all();
  return WaitLocked(lock, timeoutSeconds, Waited::Answers);
}

bool SdkWorker::WaitIdle(double timeoutSeconds) {
  std::unique_lock lock(m_mutex);
  if (m_mode == TimeMode::Simulated) {
    ReleaseHeldLocked();
    m_wake.notify_all();
  }
  return WaitLocked(lock, timeoutSeconds, Waited::Everything);
}

bool SdkWorker::WaitLocked(std::unique_lock<std::mutex>& lock, double timeoutSeconds, Waited kind) {
  // The bound is real time in both modes: it guards against a job that hangs.
  const Clock::time_point deadline = Clock::now() + DelayFrom(timeoutSeconds);
  for (;;) {
    if (IsIdleLocked(kind)) return true;
    if (Clock::now() >= deadline) return false;
    m_idle.wait_until(lock, deadline);
  }
}

bool SdkWorker::IsStopping() const {
  std::lock_guard lock(m_mutex);
  return m_stopping;
}

double SdkWorker::SimulatedSeconds() const {
  std::lock_guard lock(m_mutex);
  return std::chrono::duration<double>(m_simulated).count();
}

SdkWorker::Clock::time_point SdkWorker::NowLocked() const {
  return m_mode == TimeMode::Real ? Clock::now() : Clock::time_point(m_simulated);
}

std::vector<SdkWorker::Job>::iterator SdkWorker::FindRunnableLocked(Waited kind) {
  const Clock::time_point horizon = m_mode == TimeMode::Real ? Clock::now() : NowLocked() + kSimulatedMargin;
  for (auto it = m_jobs.begin(); it != m_jobs.end() && it->due <= horizon; ++it) {
    if (!it->held && (kind == Waited::Everything || it->answer)) return it;
  }
  return m_jobs.end();
}

bool SdkWorker::IsIdleLocked(Waited kind) {
  const bool busy = kind == Waited::Everything ? m_running : m_runningAnswer;
  return !busy && FindRunnableLocked(kind) == m_jobs.end();
}

void SdkWorker::ReleaseHeldLocked() {
  for (Job& job : m_jobs) job.held = false;
}

void SdkWorker::Loop() {
  std::unique_lock lock(m_mutex);
  for (;;) {
    if (auto next = FindRunnableLocked(Waited::Everything); next != m_jobs.end()) {
      Job job = std::move(*next);
      m_jobs.erase(next);
      m_running = true;
      m_runningAnswer = job.answer;
      lock.unlock();
      RunGuarded(job);
      job.run = nullptr;  // its captures go before the idle notice, so waiters see them released
      lock.lock();
      m_running = false;
      m_runningAnswer = false;
      m_idle.notify_all();
      continue;
    }
    if (m_stopping) break;
    if (m_jobs.empty() || m_mode == TimeMode::Simulated) {
      // Simulated time moves only in AdvanceTime, which wakes the thread.
      m_wake.wait(lock);
    } else {
      // Copied: a job posted while this thread waits may reallocate the list under a reference.
      const Clock::time_point due = m_jobs.front().due;
      m_wake.wait_until(lock, due);
    }
  }
  m_jobs.clear();
  m_idle.notify_all();
}

void SdkWorker::RunGuarded(Job& job) {
  try {
    job.run();
  } catch (const std::exception& error) {
    Log::Error("[{0}] a background job failed: {1}", m_name, error.what());
  } catch (...) {
    Log::Error("[{0}] a background job failed", m_name);
  }
}

}  // namespace engine
