#include <gtest/gtest.h>

#include <atomic>

#include "engine/platform/BackgroundJobs.h"

namespace engine {
namespace {

// Frame-synchronised jobs wait for a next frame; at shutdown there is none, and RunAllPending
// runs them, and the jobs they submit in turn, before it returns.
TEST(BackgroundJobsTest, RunAllPendingRunsHeldJobsAndTheJobsTheySubmit) {
  const BackgroundJobs::Mode saved = BackgroundJobs::GetMode();
  BackgroundJobs::SetMode(BackgroundJobs::Mode::FrameSynchronized);
  std::atomic<int> ran{0};
  BackgroundJobs::Submit([&ran] {
    ++ran;
    BackgroundJobs::Submit([&ran] { ++ran; });  // e.g. a save that a build's end asks for
  });
  EXPECT_EQ(ran, 0) << "held until a frame starts";
  BackgroundJobs::RunAllPending();
  EXPECT_EQ(ran, 2);
  BackgroundJobs::RunAllPending();  // nothing left: returns at once
  EXPECT_EQ(ran, 2);
  BackgroundJobs::SetMode(saved);
}

}  // namespace
}  // namespace engine
