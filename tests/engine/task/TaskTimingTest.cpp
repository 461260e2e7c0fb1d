// When each kind of wait lets its task go on.

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>

#include "TaskTestSupport.h"

namespace {

using engine::Task;
using engine::TaskHandle;
using tasktest::Recorder;
using tasktest::TaskFixture;

// The "begin" mark fixes the frame in which the wait starts, against which the tests measure the
// resume frame.
Task WaitOnce(Recorder* recorder, engine::TimeWait wait) {
  recorder->Mark("begin");
  co_await wait;
  recorder->Mark("resumed");
}

// `condition` is copied into the coroutine frame, so a lambda passed as a temporary stays valid
// across suspensions.
Task WaitForCondition(Recorder* recorder, bool until, std::function<bool()> condition) {
  recorder->Mark("begin");
  if (until) {
    co_await engine::WaitUntil(condition);
  } else {
    co_await engine::WaitWhile(condition);
  }
  recorder->Mark("resumed");
}

Task MarkAfterFrames(Recorder* recorder, std::string name, int frames) {
  // With `frames` 0 the task ends inside Start, which gives the tests an already ended target.
  for (int i = 0; i < frames; ++i) co_await engine::NextFrame();
  recorder->Mark(name);
}

Task WaitForHandle(Recorder* recorder, std::string name, TaskHandle target) {
  co_await target;
  recorder->Mark(name);
}

// Frame in which "resumed" was marked, if it was.
std::optional<std::uint64_t> ResumeFrame(const std::vector<std::string>& events) {
  for (const std::string& event : events) {
    // rfind with position 0 looks at the start of the string only, so this is a prefix test. The
    // prefix has 8 characters: "resumed@6" leaves "6".
    if (event.rfind("resumed@", 0) == 0) return std::stoull(event.substr(8));
  }
  return std::nullopt;
}

// --- Time waits -------------------------------------------------------------------------------

struct TimeCase {
  const char* name;
  // A factory, so that the wait is made while the test runs and not while the table of cases is
  // built.
  std::function<engine::TimeWait()> wait;
  double delta;                    // scaled seconds per frame
  double unscaledDelta;            // real seconds per frame
  std::optional<int> afterFrames;  // frames after the one the wait began in; none: never
};

class TimeWaitTiming : public TaskFixture, public ::testing::WithParamInterface<TimeCase> {};

TEST_P(TimeWaitTiming, ResumesInTheExpectedFrame) {
  const TimeCase& test = GetParam();
  Frames(3);  // the clocks are not at zero when the wait begins
  BeginFrame(test.delta, test.unscaledDelta);
  const std::uint64_t began = clock.frame;
  // Started before this frame's ResumeWaiting, as from an update hook. The EndFrame below must not
  // resume it, whatever the duration: even a wait of 0 s takes until the next frame.
  runner.Start(WaitOnce(&recorder, test.wait()));
  EndFrame();
  // The longest finite case in the table needs 3 frames; the extra ones give the "never" cases
  // time to go wrong.
  for (int i = 0; i < 8; ++i) Frame(test.delta, test.unscaledDelta);

  ASSERT_FALSE(Events().empty());
  ASSERT_EQ(Events().front(), "begin@" + std::to_string(began));
  if (test.afterFrames) {
    // For example, ReachedExactly begins in frame 4 at time 1.0 and waits 0.5 s. Time is 1.25 in
    // frame 5 and 1.5 in frame 6, so it resumes 2 frames after it began.
    EXPECT_EQ(ResumeFrame(Events()), began + *test.afterFrames);
  } else {
    EXPECT_EQ(ResumeFrame(Events()), std::nullopt);
    // The task must still be waiting, not lost or ended without its mark.
    EXPECT_EQ(scheduler.WaitingCount(), 1u);
  }
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The numbers after each lambda are the scaled step, the real step and the expected frames. The
// 0.3f cases and the 0.50001 case bound the tolerance from both sides: falling about 0.00000001 s
// short counts as reached, falling 0.00001 s short does not. Where the two steps differ, the case
// shows which clock is used: 1.0 s at 0.5 scaled and 0.25 real seconds per frame takes 2 frames,
// where the real clock would need 4.
INSTANTIATE_TEST_SUITE_P(
    Waits, TimeWaitTiming,
    ::testing::Values(
        TimeCase{"NextFrame", [] { return engine::NextFrame(); }, 0.25, 0.25, 1},
        TimeCase{"NextFrameWhilePaused", [] { return engine::NextFrame(); }, 0.0, 0.0, 1},
        TimeCase{"ZeroSecondsWaitsOneFrame", [] { return engine::WaitSeconds(0); }, 0.25, 0.25, 1},
        TimeCase{"ReachedExactly", [] { return engine::WaitSeconds(0.5); }, 0.25, 0.25, 2},
        TimeCase{"RoundsUpToAFrame", [] { return engine::WaitSeconds(0.6); }, 0.25, 0.25, 3},
        // 0.3f is 0.30000001 s and three frames of 0.1 s sum to 0.30000000000000004: still three.
        TimeCase{"SinglePrecisionDurationTakesNoExtraFrame", [] { return engine::WaitSeconds(0.3f); }, 0.1, 0.1, 3},
        TimeCase{"SinglePrecisionRealtimeTakesNoExtraFrame", [] { return engine::WaitSecondsRealtime(0.3f); }, 0.1,
                 0.1, 3},
        TimeCase{"TenMicrosecondsShortIsNotTheEnd", [] { return engine::WaitSeconds(0.50001); }, 0.25, 0.25, 3},
        TimeCase{"ShorterThanAFrame", [] { return engine::WaitSeconds(0.1); }, 0.5, 0.5, 1},
        TimeCase{"NegativeIsNextFrame", [] { return engine::WaitSeconds(-2); }, 0.25, 0.25, 1},
        TimeCase{"NaNIsNextFrame", [] { return engine::WaitSeconds(kNaN); }, 0.25, 0.25, 1},
        TimeCase{"ScaledIgnoresRealTime", [] { return engine::WaitSeconds(0.5); }, 0.0, 0.25, std::nullopt},
        TimeCase{"ScaledFollowsTimeScale", [] { return engine::WaitSeconds(1.0); }, 0.5, 0.25, 2},
        TimeCase{"RealtimeIgnoresPause", [] { return engine::WaitSecondsRealtime(0.5); }, 0.0, 0.25, 2},
        TimeCase{"RealtimeIgnoresScaledTime", [] { return engine::WaitSecondsRealtime(0.5); }, 1.0, 0.0,
                 std::nullopt},
        TimeCase{"RealtimeZeroWaitsOneFrame", [] { return engine::WaitSecondsRealtime(0); }, 0.25, 0.25, 1}),
    [](const ::testing::TestParamInfo<TimeCase>& info) { return std::string(info.param.name); });

// --- Conditions -------------------------------------------------------------------------------

struct ConditionCase {
  const char* name;
  bool until;       // WaitUntil, else WaitWhile
  bool goesOnWhen;  // the condition's value that lets the task go on
};

class ConditionWaitTiming : public TaskFixture, public ::testing::WithParamInterface<ConditionCase> {
 protected:
  Task MakeTask() {
    // Captures the fixture, so the waiting task sees later changes to `state`, and each test of
    // the condition is counted in `calls`.
    return WaitForCondition(&recorder, GetParam().until, [this] {
      ++calls;
      return state;
    });
  }

  bool state = false;
  int calls = 0;
};

TEST_P(ConditionWaitTiming, GoesOnWithoutSuspendingWhenAlreadyAllowed) {
  state = GetParam().goesOnWhen;
  const TaskHandle handle = runner.Start(MakeTask());

  EXPECT_EQ(Events(), (std::vector<std::string>{"begin@0", "resumed@0"}));
  EXPECT_TRUE(handle.IsDone());
  // The single test is the one made by co_await itself; as it allows the task to go on, nothing is
  // queued.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(scheduler.WaitingCount(), 0u);
}

TEST_P(ConditionWaitTiming, TestsOncePerLaterFrameUntilAllowed) {
  state = !GetParam().goesOnWhen;
  BeginFrame();
  const TaskHandle handle = runner.Start(MakeTask());
  EndFrame();
  EXPECT_EQ(calls, 1) << "a wait begun in this frame is not tested by this frame's ResumeWaiting";

  // Frame 2 makes the second test, still with the value that keeps the task waiting.
  Frame();
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(handle.IsRunning());

  BeginFrame();
  // Changed after BeginFrame but before ResumeWaiting, so the pass of this same frame, frame 3,
  // already sees it.
  state = GetParam().goesOnWhen;
  EndFrame();
  Frame();
  // One test at the co_await in frame 1 and one each in frames 2 and 3. The fourth frame adds
  // none, because the task has ended.
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(Events(), (std::vector<std::string>{"begin@1", "resumed@3"}));
  EXPECT_TRUE(handle.IsDone());
}

INSTANTIATE_TEST_SUITE_P(Waits, ConditionWaitTiming,
                         ::testing::Values(ConditionCase{"WaitUntil", true, true},
                                           ConditionCase{"WaitWhile", false, false}),
                         [](const ::testing::TestParamInfo<ConditionCase>& info) {
                           return std::string(info.param.name);
                         });

class ConditionEdges : public TaskFixture {};

TEST_F(ConditionEdges, EmptyConditionDoesNotWait) {
  // nullptr makes an empty std::function, and calling that throws std::bad_function_call. Both
  // kinds of wait must therefore go on without testing it.
  runner.Start(WaitForCondition(&recorder, true, nullptr));
  runner.Start(WaitForCondition(&recorder, false, nullptr));
  EXPECT_EQ(Events(), (std::vector<std::string>{"begin@0", "resumed@0", "begin@0", "resumed@0"}));
}

// A condition that becomes true only after its first test must still wait for a later frame when
// the wait begins during ResumeWaiting.
Task StartDuringPass(Recorder* recorder, engine::TaskRunner* runner, int* calls) {
  co_await engine::NextFrame();
  // The first test, made inside Start, raises the counter to 1 and gives false; any second test
  // gives true.
  runner->Start(WaitForCondition(recorder, true, [calls] { return ++*calls > 1; }));
}

TEST_F(ConditionEdges, WaitBegunDuringThePassIsNotTestedInIt) {
  int calls = 0;
  runner.Start(StartDuringPass(&recorder, &runner, &calls));
  Frame();
  // Had the running pass picked up the new wait, the count would be 2 and "resumed" would be
  // marked in frame 1.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Events(), (std::vector<std::string>{"begin@1"}));
  Frame();
  EXPECT_EQ(Events(), (std::vector<std::string>{"begin@1", "resumed@2"}));
}

// --- Waiting for another task ---------------------------------------------------------------

class HandleWait : public TaskFixture {};

TEST_F(HandleWait, EndedTaskOrEmptyHandleDoesNotSuspend) {
  // With 0 frames the target is done when Start returns.
  const TaskHandle ended = runner.Start(MarkAfterFrames(&recorder, "target", 0));
  ASSERT_TRUE(ended.IsDone());
  runner.Start(WaitForHandle(&recorder, "after ended", ended));
  runner.Start(WaitForHandle(&recorder, "after empty", TaskHandle()));
  EXPECT_EQ(Events(), (std::vector<std::string>{"target@0", "after ended@0", "after empty@0"}));
}

TEST_F(HandleWait, ResumesAtItsTurnNotFromInsideTheOtherTasksEnd) {
  const TaskHandle target = runner.Start(MarkAfterFrames(&recorder, "target", 1));
  runner.Start(MarkAfterFrames(&recorder, "between", 1));
  runner.Start(WaitForHandle(&recorder, "waiter", target));
  Frame();
  // The queue is target, between, waiter. The waiter is tested after the target has ended, so it
  // goes on in the same frame, but in its own place. Resuming it straight from the target's end
  // would put it before "between".
  EXPECT_EQ(Events(), (std::vector<std::string>{"target@1", "between@1", "waiter@1"}));
}

TEST_F(HandleWait, TestedBeforeTheTargetEndsWaitsForTheNextFrame) {
  const TaskHandle target = runner.Start(MarkAfterFrames(&recorder, "target", 2));
  runner.Start(WaitForHandle(&recorder, "waiter", target));
  // Frame 1 moves the target behind the waiter; in frame 2 the waiter is tested first.
  Frames(3);
  EXPECT_EQ(Events(), (std::vector<std::string>{"target@2", "waiter@3"}));
}

TEST_F(HandleWait, StoppedTargetCountsAsEnded) {
  TaskHandle target = runner.Start(MarkAfterFrames(&recorder, "target", 100));
  runner.Start(WaitForHandle(&recorder, "waiter", target));
  Frame();
  // The target was 100 frames from its end. The waiter's next test, in frame 2, finds it done, and
  // "target" is not marked.
  target.Stop();
  Frame();
  EXPECT_EQ(Events(), (std::vector<std::string>{"waiter@2"}));
}

// --- Starting from inside a task -------------------------------------------------------------

Task Inner(Recorder* recorder) {
  recorder->Mark("inner first");
  co_await engine::NextFrame();
  recorder->Mark("inner second");
}

Task Outer(Recorder* recorder, engine::TaskRunner* runner) {
  recorder->Mark("outer before");
  // Start returns when the inner task suspends, so the inner wait enters the queue before the
  // outer one begins.
  const TaskHandle inner = runner->Start(Inner(recorder));
  recorder->Mark(inner.IsRunning() ? "outer after, inner waiting" : "outer after, inner done");
  co_await engine::NextFrame();
  recorder->Mark("outer second");
}

class StartInsideTask : public TaskFixture {};

TEST_F(StartInsideTask, RunsTheNewTaskToItsFirstWaitThenReturns) {
  runner.Start(Outer(&recorder, &runner));
  EXPECT_EQ(Events(),
            (std::vector<std::string>{"outer before@0", "inner first@0", "outer after, inner waiting@0"}));
  // Both were started on the runner, so both count, unlike a child that is awaited inline.
  EXPECT_EQ(runner.RunningCount(), 2u);

  Frame();
  // The inner task began waiting first, so it resumes first.
  EXPECT_EQ(Events().at(3), "inner second@1");
  EXPECT_EQ(Events().at(4), "outer second@1");
  EXPECT_EQ(runner.RunningCount(), 0u);
}

}  // namespace
