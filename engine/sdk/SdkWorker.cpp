#include "engine/sdk/SdkWorker.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/platform/Log.h"

namespace engine {
namespace {

std::chrono::steady_clock::duration DelayFrom(double seconds) {
  if (!(seconds > 0.0)) return {};
  // A day is far longer than any stand-in delay; the cap keeps the conversion from overflowing.
  const double bounded = std::min(seconds, 86400.0);
  return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(bounded));
}

}  // namespace

SdkWorker::SdkWorker(std::string name) : m_name(std::move(name)) {
  m_thread = std::thread([this] { Loop(); });
}

SdkWorker::~SdkWorker() {
  {
    std::lock_guard lock(m_mutex);
    m_stopping = true;
  }
  m_wake.notify_all();
  m_thread.join();
}

void SdkWorker::Post(std::function<void()> job, double delaySeconds) {
  if (!job) return;
  {
    std::lock_guard lock(m_mutex);
    if (m_stopping) return;
    Job entry{Clock::now() + DelayFrom(delaySeconds), m_nextOrder++, std::move(job)};
    auto at = std::upper_bound(m_jobs.begin(), m_jobs.end(), entry, [](const Job& a, const Job& b) {
      return a.due < b.due || (a.due == b.due && a.order < b.order);
    });
    m_jobs.insert(at, std::move(entry));
  }
  m_wake.notify_all();
}

bool SdkWorker::WaitIdle(double timeoutSeconds) {
  const Clock::time_point deadline = Clock::now() + DelayFrom(timeoutSeconds);
  std::unique_lock lock(m_mutex);
  for (;;) {
    const Clock::time_point now = Clock::now();
    if (!m_running && !HasDueJobLocked(now)) return true;
    if (now >= deadline) return false;
    m_idle.wait_until(lock, deadline);
  }
}

bool SdkWorker::IsStopping() const {
  std::lock_guard lock(m_mutex);
  return m_stopping;
}

bool SdkWorker::HasDueJobLocked(Clock::time_point now) const {
  return !m_jobs.empty() && m_jobs.front().due <= now;
}

SdkWorker::Job SdkWorker::PopFirstLocked() {
  Job job = std::move(m_jobs.front());
  m_jobs.erase(m_jobs.begin());
  return job;
}

void SdkWorker::Loop() {
  std::unique_lock lock(m_mutex);
  for (;;) {
    if (HasDueJobLocked(Clock::now())) {
      Job job = PopFirstLocked();
      m_running = true;
      lock.unlock();
      RunGuarded(job);
      job.run = nullptr;  // its captures go before the idle notice, so waiters see them released
      lock.lock();
      m_running = false;
      m_idle.notify_all();
      continue;
    }
    if (m_stopping) break;
    if (m_jobs.empty()) {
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
