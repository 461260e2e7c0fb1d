// The order in which ResumeWaiting resumes tasks.

#include <string>
#include <vector>

#include "TaskTestSupport.h"

namespace {

using engine::Task;
using tasktest::Recorder;
using tasktest::TaskFixture;

// `name` is taken by value so that it is copied into the coroutine frame; a reference to the
// caller's temporary string would dangle after the first suspension.
Task TickFrames(Recorder* recorder, std::string name, int frames) {
  for (int i = 1; i <= frames; ++i) {
    co_await engine::NextFrame();
    recorder->Mark(name + std::to_string(i));
  }
}

Task WaitForFlag(Recorder* recorder, std::string name, const bool* flag) {
  // The lambda copies the pointer, not the flag: each test reads the caller's bool, which must
  // live as long as the task may wait.
  co_await engine::WaitUntil([flag] { return *flag; });
  recorder->Mark(name);
}

Task WaitSecondsThenTick(Recorder* recorder, std::string name, double seconds, int ticks) {
  co_await engine::WaitSeconds(seconds);
  recorder->Mark(name);
  for (int i = 1; i <= ticks; ++i) {
    co_await engine::NextFrame();
    recorder->Mark(name + std::to_string(i));
  }
}

class ResumeOrder : public TaskFixture {};

TEST_F(ResumeOrder, UnmetWaitsKeepTheirPlaceAndResumedTasksMoveToTheEnd) {
  bool flag = false;
  runner.Start(TickFrames(&recorder, "A", 3));
  runner.Start(WaitForFlag(&recorder, "B", &flag));
  runner.Start(TickFrames(&recorder, "C", 3));

  Frame();  // B stays first in the queue; A and C wait again behind it
  flag = true;
  Frame();
  Frame();
  // After frame 1 the queue is B, A, C, so B leads frame 2. If an unmet wait were moved to the end
  // as well, the order would be A, B, C again and A2 would come before B.
  EXPECT_EQ(Events(), (std::vector<std::string>{"A1@1", "C1@1", "B@2", "A2@2", "C2@2", "A3@3", "C3@3"}));
}

TEST_F(ResumeOrder, InterleavedWaitKindsFollowTheOrderTheyBegan) {
  // One frame is 0.25 s.
  runner.Start(WaitSecondsThenTick(&recorder, "slow", 0.5, 1));
  runner.Start(TickFrames(&recorder, "tick", 3));
  runner.Start(WaitSecondsThenTick(&recorder, "fast", 0.25, 1));
  Frames(3);
  // In frame 1 "slow" has 0.25 of its 0.5 s and keeps the first place, while "tick" and "fast"
  // resume and queue up behind it. Frame 2 therefore runs slow, tick, fast; "fast" then ends,
  // which leaves slow, tick for frame 3.
  EXPECT_EQ(Events(), (std::vector<std::string>{"tick1@1", "fast@1", "slow@2", "tick2@2", "fast1@2",
                                                "slow1@3", "tick3@3"}));
}

// A condition sees what earlier tasks of the same pass did.
Task SetFlagNextFrame(Recorder* recorder, bool* flag) {
  co_await engine::NextFrame();
  *flag = true;
  recorder->Mark("set");
}

TEST_F(ResumeOrder, ConditionsAreTestedAtTheirTurnInThePass) {
  bool flag = false;
  runner.Start(WaitForFlag(&recorder, "before setter", &flag));
  runner.Start(SetFlagNextFrame(&recorder, &flag));
  runner.Start(WaitForFlag(&recorder, "after setter", &flag));
  Frame();
  Frame();
  // In frame 1 the first waiter is tested while the flag is still false, then the setter runs,
  // then the last waiter already sees true. The first waiter gets its next test in frame 2.
  EXPECT_EQ(Events(), (std::vector<std::string>{"set@1", "after setter@1", "before setter@2"}));
}

TEST_F(ResumeOrder, WaitingCountFollowsTheQueue) {
  bool flag = false;
  runner.Start(TickFrames(&recorder, "A", 2));
  runner.Start(WaitForFlag(&recorder, "B", &flag));
  EXPECT_EQ(scheduler.WaitingCount(), 2u);
  Frames(2);
  // A has ended after its two ticks; B is still waiting for the flag.
  EXPECT_EQ(scheduler.WaitingCount(), 1u);
  flag = true;
  Frame();
  EXPECT_EQ(scheduler.WaitingCount(), 0u);
}

// The loop's pass is the only one: a task that calls ResumeWaiting itself resumes nobody.
Task CallsResumeWaiting(Recorder* recorder, engine::TaskScheduler* scheduler) {
  scheduler->ResumeWaiting();
  recorder->Mark("called");
  co_return;
}

TEST_F(ResumeOrder, ResumeWaitingFromInsideATaskDoesNothing) {
  runner.Start(TickFrames(&recorder, "A", 1));
  BeginFrame();
  // Started between BeginFrame and EndFrame, so the loop's pass has not begun. A's wait is already
  // due in this frame: a call that did resume tasks would put "A1" before "called".
  runner.Start(CallsResumeWaiting(&recorder, &scheduler));
  EXPECT_EQ(Events(), (std::vector<std::string>{"called@1"}));
  EndFrame();
  EXPECT_EQ(Events(), (std::vector<std::string>{"called@1", "A1@1"}));
}

}  // namespace
