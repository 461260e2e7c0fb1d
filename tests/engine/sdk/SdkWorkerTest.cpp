#include <gmock/gmock.h>

#include <future>
#include <stdexcept>
#include <thread>

#include "engine/platform/Log.h"
#include "engine/sdk/SdkTestSupport.h"
#include "engine/sdk/SdkWorker.h"

namespace {

using ::testing::ElementsAre;

TEST(SdkWorker, RunsJobsOnItsOwnThreadInDueOrderThenPostingOrder) {
  sdktest::Recorded<std::string> order;
  sdktest::Recorded<std::thread::id> threads;
  engine::SdkWorker worker("Test");
  worker.Post([&] { order.Add("late"); }, 0.05);
  worker.Post([&] {
    order.Add("first");
    threads.Add(std::this_thread::get_id());
  });
  worker.Post([&] { order.Add("second"); });
  ASSERT_TRUE(sdktest::WaitFor([&] { return order.Size() == 3; }));
  EXPECT_THAT(order.Values(), ElementsAre("first", "second", "late"));
  EXPECT_NE(threads.Values().at(0), std::this_thread::get_id());
}

TEST(SdkWorker, WaitIdleCoversDueJobsOnlyAndIsBounded) {
  engine::SdkWorker worker("Test");
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  worker.Post([released] { released.wait(); });
  EXPECT_FALSE(worker.WaitIdle(0.05)) << "a running job keeps it busy, and the wait gives up in time";
  release.set_value();
  EXPECT_TRUE(worker.WaitIdle(5.0));
  bool ranLater = false;
  worker.Post([&ranLater] { ranLater = true; }, 3600.0);
  EXPECT_TRUE(worker.WaitIdle(0.5)) << "a job due in an hour is not waited for";
  EXPECT_FALSE(ranLater);
}

TEST(SdkWorker, PostingManyJobsWhileTheWorkerWaitsForALaterOneIsSafe) {
  // The worker sleeps until its first job is due; every post wakes it and may grow the list.
  sdktest::Recorded<int> ran;
  {
    engine::SdkWorker worker("Test");
    worker.Post([&] { ran.Add(-1); }, 0.2);
    for (int i = 0; i < 2000; ++i) worker.Post([&ran, i] { ran.Add(i); }, 0.15);
    ASSERT_TRUE(sdktest::WaitFor([&] { return ran.Size() == 2001; }));
  }
  EXPECT_EQ(ran.Values().front(), 0) << "the earlier-due jobs run first";
  EXPECT_EQ(ran.Values().back(), -1);
}

TEST(SdkWorker, DestructionRunsDueJobsDropsLaterOnesAndRefusesNewOnes) {
  bool dueRan = false;
  bool laterRan = false;
  bool postedWhileStopping = false;
  {
    engine::SdkWorker worker("Test");
    // Holds the thread until destruction has begun, so the jobs behind it meet a stopping worker.
    worker.Post([&worker] { sdktest::WaitFor([&worker] { return worker.IsStopping(); }, 5.0); });
    worker.Post([&] {
      dueRan = true;
      worker.Post([&] { postedWhileStopping = true; });
    });
    worker.Post([&] { laterRan = true; }, 3600.0);
  }
  EXPECT_TRUE(dueRan);
  EXPECT_FALSE(laterRan);
  EXPECT_FALSE(postedWhileStopping);
}

TEST(SdkWorker, AThrowingJobIsLoggedAndTheNextStillRuns) {
  engine::LogRecorder log;
  bool nextRan = false;
  engine::SdkWorker worker("TestWorker");
  worker.Post([] { throw std::runtime_error("disk full"); });
  worker.Post([&nextRan] { nextRan = true; });
  ASSERT_TRUE(worker.WaitIdle(5.0));
  EXPECT_TRUE(nextRan);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[TestWorker] a background job failed: disk full"));
}

}  // namespace
