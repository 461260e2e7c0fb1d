/*
 * Checks a worker that runs posted jobs on a thread of its own, first in real time and then mostly
 * on a clock that only AdvanceTime moves. Jobs report back through recorders, atomics or plain
 * flags, which a test reads once WaitFor, WaitIdle, AdvanceTime or the worker's destruction has
 * given them the chance to run. Where a job has to stay busy, it blocks on a promise that the test
 * fulfils later. In simulated mode a posted job is held until a frame step, WaitIdle or
 * destruction releases it, while background work starts at once.
 */
#include <gmock/gmock.h>

#include <atomic>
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
  // Posted first but due 50 ms later, so the expected order can only come from sorting by due
  // time; the two jobs without a delay then keep their posting order.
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
  // The job holds its own copy of the shared future and blocks the worker's thread until release
  // is fulfilled.
  worker.Post([released] { released.wait(); });
  EXPECT_FALSE(worker.WaitIdle(0.05)) << "a running job keeps it busy, and the wait gives up in time";
  // Without this the job would never return and the next WaitIdle would run into its 5 s limit.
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
    // Due 0.2 s after its post, the others 0.15 s after theirs, so the loop has 0.05 s to finish
    // before one of them would be due after this one.
    worker.Post([&] { ran.Add(-1); }, 0.2);
    for (int i = 0; i < 2000; ++i) worker.Post([&ran, i] { ran.Add(i); }, 0.15);
    // Must finish inside the scope: destroying the worker drops jobs that are not yet due, and the
    // count would stop short of 2000 + 1.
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
      // By the time this runs the worker is stopping, so the post is refused and its flag stays
      // false even though the job would be due at once.
      worker.Post([&] { postedWhileStopping = true; });
    });
    worker.Post([&] { laterRan = true; }, 3600.0);
  }
  EXPECT_TRUE(dueRan);
  EXPECT_FALSE(laterRan);
  EXPECT_FALSE(postedWhileStopping);
}

TEST(SdkWorker, AThrowingJobIsLoggedAndTheNextStillRuns) {
  // Declared before the worker and therefore destroyed after it, so the recorder exists for as
  // long as a job can fail.
  engine::LogRecorder log;
  bool nextRan = false;
  engine::SdkWorker worker("TestWorker");
  worker.Post([] { throw std::runtime_error("disk full"); });
  worker.Post([&nextRan] { nextRan = true; });
  ASSERT_TRUE(worker.WaitIdle(5.0));
  EXPECT_TRUE(nextRan);
  // The text joins the name given to the constructor with the what() of the exception.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[TestWorker] a background job failed: disk full"));
}

// --- Simulated time ---------------------------------------------------------------------------------

namespace simulated {

using Mode = engine::SdkWorker::TimeMode;

// How many frames of a given length a delay takes to come due.
struct DelayCase {
  double delaySeconds;
  double frameSeconds;
  // Counted from 1: the number of the AdvanceTime call during which the job has to run.
  int framesUntilRun;
};

// GoogleTest finds this by its name and uses it to print the parameter, instead of dumping the
// bytes of the struct.
void PrintTo(const DelayCase& c, std::ostream* out) {
  *out << c.delaySeconds << " s in frames of " << c.frameSeconds << " s";
}

class SimulatedDelay : public ::testing::TestWithParam<DelayCase> {};

TEST_P(SimulatedDelay, ComesDueOnTheFrameWhoseSimulatedTimeReachesIt) {
  const DelayCase c = GetParam();
  engine::SdkWorker worker("Test", Mode::Simulated);
  // Zero means the job has not run yet, which is why the frames below start at 1.
  std::atomic<int> ranAtFrame{0};
  int frame = 0;
  // The job reads frame by reference on the worker's thread; the loop changes it only between
  // AdvanceTime calls, after the due jobs have run.
  worker.Post([&] { ranAtFrame = frame; }, c.delaySeconds);
  // Two frames beyond the expected one let a late job show up with its real frame number, while a
  // job that never runs still ends the loop: for 6 expected frames it gives up after 8.
  for (frame = 1; frame <= c.framesUntilRun + 2 && ranAtFrame == 0; ++frame) {
    ASSERT_TRUE(worker.AdvanceTime(c.frameSeconds, 5.0));
  }
  // AdvanceTime returned only after the job ran: no polling is needed to see it.
  EXPECT_EQ(ranAtFrame.load(), c.framesUntilRun);
}

// The expected frame is the delay divided by the frame length, rounded up and at least 1. So 0.8 s
// at 1/60 s gives 48, 0.1 s in a 0.25 s frame gives 1, and a zero delay still needs the first
// step.
INSTANTIATE_TEST_SUITE_P(Cases, SimulatedDelay,
                         ::testing::Values(DelayCase{0.1, 1.0 / 60.0, 6},   // the dependency check
                                           DelayCase{0.3, 1.0 / 60.0, 18},  // ad initialisation
                                           DelayCase{0.5, 1.0 / 60.0, 30},  // a banner load
                                           DelayCase{0.8, 1.0 / 60.0, 48},  // an interstitial load
                                           DelayCase{0.1, 1.0 / 30.0, 3},   // three frames fall short
                                           DelayCase{0.1, 0.25, 1},         // one long frame
                                           DelayCase{0.0, 1.0 / 60.0, 1}));

TEST(SdkWorkerSimulated, RealTimeNeverMovesTheClock) {
  engine::SdkWorker worker("Test", Mode::Simulated);
  std::atomic<bool> ran{false};
  worker.Post([&ran] { ran = true; }, 0.01);
  EXPECT_FALSE(sdktest::WaitFor([&] { return ran.load(); }, 0.2)) << "20 times the delay passed in real time";
  // A step of zero length releases what is due at the present time, and at 0 s a job due at 0.01 s
  // is not.
  EXPECT_TRUE(worker.AdvanceTime(0.0, 5.0));
  EXPECT_FALSE(ran.load());
  // The clock now stands exactly on the due time, which is enough: a job is due at its time, not
  // only after it.
  EXPECT_TRUE(worker.AdvanceTime(0.01, 5.0));
  EXPECT_TRUE(ran.load());
  EXPECT_DOUBLE_EQ(worker.SimulatedSeconds(), 0.01);
}

TEST(SdkWorkerSimulated, AnAnswerFromAnotherThreadWaitsForTheNextAdvanceAndItsFollowUpsRunWithIt) {
  engine::SdkWorker worker("Test", Mode::Simulated);
  sdktest::Recorded<std::string> order;
  worker.Post([&] {
    order.Add("answer");
    worker.Post([&] { order.Add("follow-up"); });
    // Posted while the first step runs, at about 0.0167 s. The second step takes the clock to
    // about 0.0667 s, by when the 0.05 s have passed.
    worker.Post([&] { order.Add("later follow-up"); }, 0.05);
  });
  EXPECT_FALSE(sdktest::WaitFor([&] { return order.Size() > 0; }, 0.1))
      << "due at once, yet held until the frame step";
  ASSERT_TRUE(worker.AdvanceTime(1.0 / 60.0, 5.0));
  EXPECT_THAT(order.Values(), ElementsAre("answer", "follow-up"));
  ASSERT_TRUE(worker.AdvanceTime(0.05, 5.0));
  EXPECT_THAT(order.Values(), ElementsAre("answer", "follow-up", "later follow-up"));
}

TEST(SdkWorkerSimulated, BackgroundWorkRunsAtOnceIsNotWaitedForAndItsAnswersWaitForAFrame) {
  engine::SdkWorker worker("Test", Mode::Simulated);
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<bool> started{false};
  std::atomic<bool> answered{false};
  worker.PostBackground([&, released] {
    started = true;
    released.wait();
    worker.Post([&answered] { answered = true; });
  });
  ASSERT_TRUE(sdktest::WaitFor([&] { return started.load(); })) << "no frame step is needed";
  EXPECT_TRUE(worker.AdvanceTime(1.0 / 60.0, 5.0)) << "running background work is not waited for";
  release.set_value();
  // The job posts its answer during this wait, since release has just let it go on; the answer
  // stays held because no step follows until after the check.
  EXPECT_FALSE(sdktest::WaitFor([&] { return answered.load(); }, 0.1))
      << "an answer posted by background work waits for a frame step";
  ASSERT_TRUE(worker.AdvanceTime(1.0 / 60.0, 5.0));
  EXPECT_TRUE(answered.load());
}

TEST(SdkWorkerSimulated, TheFrameStepIsBoundedByItsTimeOut) {
  engine::SdkWorker worker("Test", Mode::Simulated);
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  worker.Post([released] { released.wait(); });
  // The step gives up on the blocked job after 0.05 s and reports that by returning false; once
  // the job is released, the next step returns true.
  EXPECT_FALSE(worker.AdvanceTime(1.0 / 60.0, 0.05)) << "a hanging answer must not hold the frame for good";
  release.set_value();
  EXPECT_TRUE(worker.AdvanceTime(1.0 / 60.0, 5.0));
}

TEST(SdkWorkerSimulated, WaitIdleReleasesHeldAnswersThatAreDue) {
  engine::SdkWorker worker("Test", Mode::Simulated);
  std::atomic<bool> now{false};
  std::atomic<bool> later{false};
  worker.Post([&now] { now = true; });
  worker.Post([&later] { later = true; }, 0.5);
  ASSERT_TRUE(worker.WaitIdle(5.0));
  EXPECT_TRUE(now.load());
  EXPECT_FALSE(later.load()) << "WaitIdle does not move the simulated clock";
}

TEST(SdkWorkerSimulated, DestructionRunsHeldAnswersThatAreDueAndDropsLaterOnes) {
  bool dueRan = false;
  bool laterRan = false;
  {
    engine::SdkWorker worker("Test", Mode::Simulated);
    worker.Post([&dueRan] { dueRan = true; });
    // The simulated clock still stands at 0 when the scope ends, so a delay of 0.1 s is enough for
    // this job to be dropped.
    worker.Post([&laterRan] { laterRan = true; }, 0.1);
  }
  EXPECT_TRUE(dueRan);
  EXPECT_FALSE(laterRan);
}

TEST(SdkWorkerReal, AdvanceTimeDoesNothingAndDelaysPassInRealTime) {
  engine::SdkWorker worker("Test", Mode::Real);
  std::atomic<bool> ran{false};
  worker.Post([&ran] { ran = true; }, 3600.0);
  // Twice the delay of the job, so a worker that counted simulated time in this mode would run it
  // here.
  EXPECT_TRUE(worker.AdvanceTime(7200.0, 5.0));
  EXPECT_FALSE(ran.load()) << "a frame step does not hurry a real-time delay";
  EXPECT_DOUBLE_EQ(worker.SimulatedSeconds(), 0.0);
  std::atomic<bool> soon{false};
  worker.Post([&soon] { soon = true; }, 0.02);
  EXPECT_TRUE(sdktest::WaitFor([&] { return soon.load(); })) << "no frame step is needed";
}

}  // namespace simulated

}  // namespace
