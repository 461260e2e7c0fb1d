/*
 * Exercises ThreadPool with real worker threads: Run hands back a future with the job's result or
 * exception, while Submit gives nothing back and logs what a job throws. Promises and shared
 * futures force the interleavings the tests need, so they don't depend on sleeping. Locals that
 * jobs capture by reference have to outlive those jobs, which is why the tests wait on a future,
 * call WaitIdle or let the pool's scope end first.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>

#include "engine/platform/Log.h"
#include "engine/platform/ThreadPool.h"

namespace engine {
namespace {

// Upper limit for a wait that should end almost at once, so that a stuck pool fails a check
// instead of hanging there.
constexpr auto kBound = std::chrono::seconds(10);

TEST(ThreadPool, RunReturnsResultsComputedOnWorkers) {
  ThreadPool pool(3);
  EXPECT_EQ(pool.WorkerCount(), 3u);
  std::future<int> sum = pool.Run([] { return 20 + 22; });
  std::future<std::thread::id> where = pool.Run([] { return std::this_thread::get_id(); });
  std::future<std::string> text = pool.Run([name = std::string("ワーカー")] { return name + "!"; });

  // Checked with ASSERT before get(), because get() on a job that never ran would block without
  // limit.
  ASSERT_EQ(sum.wait_for(kBound), std::future_status::ready);
  EXPECT_EQ(sum.get(), 42);
  EXPECT_NE(where.get(), std::this_thread::get_id());
  EXPECT_EQ(text.get(), "ワーカー!");
}

TEST(ThreadPool, RunKeepsTheExceptionInTheFuture) {
  ThreadPool pool(2);
  std::future<void> failing = pool.Run([] { throw std::runtime_error("broken job"); });
  ASSERT_EQ(failing.wait_for(kBound), std::future_status::ready);
  // The exception thrown on the worker is stored in the future and rethrown here, in the calling
  // thread.
  EXPECT_THROW(failing.get(), std::runtime_error);
}

TEST(ThreadPool, SubmittedJobThatThrowsIsLoggedAndThePoolCarriesOn) {
  Log::Level saved = Log::ConsoleLevel();
  // The error is expected, so it is kept off the console; the recorder still receives it at this
  // level.
  Log::SetConsoleLevel(LogLevel::Off);
  LogRecorder recorder;
  // With a single worker, the second job can only finish if the pool still works after the first
  // one threw.
  ThreadPool pool(1);
  pool.Submit([] { throw std::runtime_error("壊れたジョブ"); });
  std::future<int> after = pool.Run([] { return 5; });
  ASSERT_EQ(after.wait_for(kBound), std::future_status::ready);
  EXPECT_EQ(after.get(), 5);
  pool.WaitIdle();
  EXPECT_TRUE(recorder.Contains(LogLevel::Error, "壊れたジョブ"));
  Log::SetConsoleLevel(saved);
}

TEST(ThreadPool, WorkersRunJobsAtTheSameTime) {
  // Each job waits for the other one to start: this only finishes with two jobs running at once.
  ThreadPool pool(2);
  std::promise<void> firstStarted;
  std::promise<void> secondStarted;
  std::shared_future<void> firstSeen = firstStarted.get_future().share();
  std::shared_future<void> secondSeen = secondStarted.get_future().share();
  // If the jobs ran one after the other, the first would wait out the bound and return false, so
  // the test would fail rather than deadlock.
  std::future<bool> first = pool.Run([&] {
    firstStarted.set_value();
    return secondSeen.wait_for(kBound) == std::future_status::ready;
  });
  std::future<bool> second = pool.Run([&] {
    secondStarted.set_value();
    return firstSeen.wait_for(kBound) == std::future_status::ready;
  });
  // Both get() calls also keep this scope alive until the jobs are done with the promises and
  // futures they hold by reference.
  EXPECT_TRUE(first.get());
  EXPECT_TRUE(second.get());
}

TEST(ThreadPool, DestructorFinishesQueuedJobs) {
  std::atomic<int> done{0};
  std::promise<void> gate;
  std::shared_future<void> opened = gate.get_future().share();
  {
    ThreadPool pool(1);
    // The only worker is held at the gate, so the other jobs are still queued when the pool goes.
    pool.Submit([opened] { opened.wait_for(kBound); });
    for (int i = 0; i < 100; ++i) {
      pool.Submit([&done] { done.fetch_add(1); });
    }
    // The gate opens before the scope ends; otherwise the pool's destructor would have to sit out
    // the held job's ten seconds.
    gate.set_value();
  }
  EXPECT_EQ(done.load(), 100);
}

TEST(ThreadPool, WaitIdleReturnsAfterEveryJobFinished) {
  ThreadPool pool(4);
  std::atomic<int> done{0};
  for (int i = 0; i < 64; ++i) {
    pool.Submit([&done] { done.fetch_add(1); });
  }
  // A job that submits another: WaitIdle must wait for that one too.
  pool.Submit([&pool, &done] { pool.Submit([&done] { done.fetch_add(1); }); });
  pool.WaitIdle();
  // 64 direct jobs plus the nested one make 65; the job that submits it does not count itself.
  EXPECT_EQ(done.load(), 65);
}

TEST(ThreadPool, WorkerCountsAreSane) {
  EXPECT_GE(ThreadPool::DefaultWorkerCount(), 2u);
  // Asking for no workers still gives one, so submitted jobs can run.
  EXPECT_EQ(ThreadPool(0).WorkerCount(), 1u);
  EXPECT_EQ(&ThreadPool::Shared(), &ThreadPool::Shared());
  EXPECT_EQ(ThreadPool::Shared().WorkerCount(), ThreadPool::DefaultWorkerCount());
  EXPECT_EQ(ThreadPool::Shared().Run([] { return 3; }).get(), 3);
}

}  // namespace
}  // namespace engine
