/*
 * Runs submitted jobs on a fixed set of threads that share one queue. Submit adds to m_jobs and
 * wakes one worker; WorkerLoop takes a job, runs it with the lock released and then signals
 * WaitIdle through m_idle once nothing is left. m_mutex guards m_jobs, m_running and m_stopping.
 */
#include "engine/platform/ThreadPool.h"

#include <algorithm>
#include <exception>

#include "engine/platform/Log.h"

namespace engine {

ThreadPool::ThreadPool(std::size_t workerCount) {
  workerCount = std::max<std::size_t>(workerCount, 1);
  m_workers.reserve(workerCount);
  for (std::size_t i = 0; i < workerCount; ++i) {
    m_workers.emplace_back([this] { WorkerLoop(); });
  }
}

ThreadPool::~ThreadPool() {
  {
    std::lock_guard lock(m_mutex);
    // Set under the lock, so a worker that has just tested its wait condition cannot miss the
    // notification that follows.
    m_stopping = true;
  }
  m_jobReady.notify_all();
  for (std::thread& worker : m_workers) {
    worker.join();
  }
}

ThreadPool& ThreadPool::Shared() {
  static ThreadPool pool;
  return pool;
}

std::size_t ThreadPool::DefaultWorkerCount() {
  // hardware_concurrency may return 0 when the count is unknown.
  return std::max<std::size_t>(std::thread::hardware_concurrency(), 2);
}

void ThreadPool::Submit(std::function<void()> job) {
  if (!job) {
    return;
  }
  {
    std::lock_guard lock(m_mutex);
    m_jobs.push_back(std::move(job));
  }
  m_jobReady.notify_one();
}

void ThreadPool::WaitIdle() {
  std::unique_lock lock(m_mutex);
  m_idle.wait(lock, [this] { return m_jobs.empty() && m_running == 0; });
}

void ThreadPool::WorkerLoop() {
  std::unique_lock lock(m_mutex);
  for (;;) {
    m_jobReady.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
    if (m_jobs.empty()) {
      return;  // Stopping and nothing left to finish.
    }
    std::function<void()> job = std::move(m_jobs.front());
    m_jobs.pop_front();
    // Counted before unlocking, so WaitIdle cannot see an empty queue and zero running jobs while
    // this one is in hand.
    ++m_running;
    lock.unlock();
    try {
      job();
    } catch (const std::exception& error) {
      Log::Error("[ThreadPool] a job threw an exception: {0}", error.what());
    } catch (...) {
      Log::Error("[ThreadPool] a job threw an exception that is not a std::exception");
    }
    job = nullptr;  // Release what the job captured before reporting idle.
    lock.lock();
    --m_running;
    if (m_jobs.empty() && m_running == 0) {
      m_idle.notify_all();
    }
  }
}

}  // namespace engine
