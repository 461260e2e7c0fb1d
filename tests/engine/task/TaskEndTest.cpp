// How tasks end: OnEnd callbacks, exceptions, and the run-once rule.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "TaskTestSupport.h"

namespace {

using engine::Task;
using engine::TaskHandle;
using engine::TaskRunner;
using tasktest::FrameAlive;
using tasktest::MakeProbe;
using tasktest::Probe;
using tasktest::Recorder;
using tasktest::TaskFixture;

// Suspends once for each frame asked for and then marks the name. With 0 it never suspends and is
// finished before Start returns. The name is taken by value because a coroutine frame keeps its
// own copy of such a parameter, whereas the recorder behind the pointer has to outlive the task.
Task MarkAfterFrames(Recorder* recorder, std::string name, int frames) {
  for (int i = 0; i < frames; ++i) co_await engine::NextFrame();
  recorder->Mark(name);
}

// --- OnEnd -------------------------------------------------------------------------------------

class OnEnd : public TaskFixture {};

TEST_F(OnEnd, RunsOnceAfterTheLastStatementInTheFrameTheTaskFinishes) {
  // Started at frame 0 and resumed in frames 1 and 2, so the last statement and both callbacks
  // carry @2.
  TaskHandle handle = runner.Start(MarkAfterFrames(&recorder, "last statement", 2));
  handle.OnEnd([this] { recorder.Mark("first callback"); });
  handle.OnEnd([this] { recorder.Mark("second callback"); });
  Frames(2);
  // Stopping a finished task and running one more frame must not call the callbacks a second time.
  handle.Stop();
  Frame();
  EXPECT_EQ(Events(),
            (std::vector<std::string>{"last statement@2", "first callback@2", "second callback@2"}));
}

TEST_F(OnEnd, RunsOnceWhenStopped) {
  TaskHandle handle = runner.Start(MarkAfterFrames(&recorder, "never", 5));
  handle.OnEnd([this] { recorder.Mark("ended"); });
  Frame();
  // The callback runs inside Stop: the event is there before any further frame.
  handle.Stop();
  EXPECT_EQ(Events(), (std::vector<std::string>{"ended@1"}));
  runner.StopAll();
  // Six more frames would be enough for the five waits, so a task that was still queued would show
  // up as "never".
  Frames(6);
  EXPECT_EQ(Events(), (std::vector<std::string>{"ended@1"}));
}

TEST_F(OnEnd, RunsAtOnceWhenAlreadyEnded) {
  int calls = 0;
  const TaskHandle ended = runner.Start(MarkAfterFrames(&recorder, "done", 0));
  ASSERT_TRUE(ended.IsDone());
  // OnEnd is called on a copy because the handle is const; the copy refers to the same ended task.
  TaskHandle(ended).OnEnd([&calls] { ++calls; });
  EXPECT_EQ(calls, 1);
  // A handle that refers to no task counts as ended, so its callback is called at once too.
  TaskHandle().OnEnd([&calls] { ++calls; });
  EXPECT_EQ(calls, 2);
}

TEST_F(OnEnd, CallbackMayDestroyTheRunnerDuringResumeWaiting) {
  auto owned = std::make_unique<TaskRunner>(scheduler);
  const Probe probe = MakeProbe();
  TaskHandle first = owned->Start(MarkAfterFrames(&recorder, "first", 1));
  const TaskHandle sibling = owned->Start(MarkAfterFrames(&recorder, "sibling", 3));
  const TaskHandle elsewhere = runner.Start(MarkAfterFrames(&recorder, "elsewhere", 1));
  // The runner goes away while the scheduler is still resuming the tasks of frame 1. Its sibling
  // task must end without marking, and a task of another runner must still get its turn in that
  // frame.
  first.OnEnd([&owned] { owned.reset(); });
  Frames(4);
  EXPECT_EQ(owned, nullptr);
  EXPECT_TRUE(sibling.IsDone());
  EXPECT_EQ(Events(), (std::vector<std::string>{"first@1", "elsewhere@1"}));
}

TEST_F(OnEnd, CallbackMayStartATaskOnTheSameRunner) {
  TaskHandle handle = runner.Start(MarkAfterFrames(&recorder, "first", 1));
  // Started during frame 1, the new task waits for frame 2 and is not resumed again in the pass
  // that started it.
  handle.OnEnd([this] { runner.Start(MarkAfterFrames(&recorder, "second", 1)); });
  Frames(2);
  EXPECT_EQ(Events(), (std::vector<std::string>{"first@1", "second@2"}));
}

// --- Exceptions --------------------------------------------------------------------------------

Task Throws(Recorder* recorder, int framesBefore, [[maybe_unused]] Probe probe) {
  // With 0 frames the exception is thrown inside Start, otherwise while the scheduler resumes
  // waiting tasks.
  for (int i = 0; i < framesBefore; ++i) co_await engine::NextFrame();
  recorder->Mark("throwing");
  throw std::runtime_error("squad has no leader");
}

Task ThrowsNonStandard() {
  throw 42;
  // Never reached, but its presence makes this function a coroutine. Without it the exception
  // would leave the plain call before any task existed.
  co_return;
}

class TaskErrors : public TaskFixture {
 protected:
  TaskErrors() {
    // Takes the place of the default handler, so the tests can count the reports and read their
    // text.
    scheduler.SetErrorHandler([this](const std::string& message) { errors.push_back(message); });
  }
  std::vector<std::string> errors;
};

TEST_F(TaskErrors, ExceptionInTheFirstRunEndsTheTaskAndIsReported) {
  const Probe probe = MakeProbe();
  bool ended = false;
  // The exception does not leave Start: it is reported through the handler, and the caller gets a
  // handle that is already done.
  TaskHandle handle = runner.Start(Throws(&recorder, 0, probe));
  handle.OnEnd([&ended] { ended = true; });
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("squad has no leader"), std::string::npos) << errors[0];
  EXPECT_TRUE(handle.IsDone());
  EXPECT_TRUE(ended);
  // The frame is sure to be gone only after a flush, so the probe is checked behind it.
  scheduler.Flush();
  EXPECT_FALSE(FrameAlive(probe));
}

TEST_F(TaskErrors, ExceptionDuringResumeWaitingLeavesTheOtherTasksRunning) {
  // Started first and so resumed first: "next" marks behind it in the same frame, although the
  // task before it threw.
  const TaskHandle failing = runner.Start(Throws(&recorder, 1, MakeProbe()));
  const TaskHandle next = runner.Start(MarkAfterFrames(&recorder, "next", 1));
  Frame();
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_TRUE(failing.IsDone());
  EXPECT_EQ(Events(), (std::vector<std::string>{"throwing@1", "next@1"}));
}

Task AwaitsThrowingChild(Recorder* recorder) {
  // The exception of the child is not rethrown here. It goes to the error handler, and the parent
  // resumes as after a normal end, still within the same frame.
  co_await Throws(recorder, 1, MakeProbe());
  recorder->Mark("parent goes on");
}

TEST_F(TaskErrors, ExceptionInAChildEndsTheChildOnly) {
  const TaskHandle parent = runner.Start(AwaitsThrowingChild(&recorder));
  Frame();
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_TRUE(parent.IsDone());
  EXPECT_EQ(Events(), (std::vector<std::string>{"throwing@1", "parent goes on@1"}));
}

TEST_F(TaskErrors, ExceptionThatIsNotAStdExceptionIsReported) {
  runner.Start(ThrowsNonStandard());
  ASSERT_EQ(errors.size(), 1u);
  // A thrown int has no what() to quote, so the report has to say what kind of exception it was.
  EXPECT_NE(errors[0].find("not a std::exception"), std::string::npos) << errors[0];
}

Task WaitOnThrowingCondition(Recorder* recorder, int* calls) {
  co_await engine::WaitUntil([calls] {
    // The first call answers false, so the task really waits; the second throws. The task then
    // ends without reaching the statement behind the wait.
    if (++*calls > 1) throw std::runtime_error("gate lookup failed");
    return false;
  });
  recorder->Mark("never");
}

TEST_F(TaskErrors, ConditionThatThrowsInResumeWaitingStopsItsTask) {
  int calls = 0;
  const TaskHandle failing = runner.Start(WaitOnThrowingCondition(&recorder, &calls));
  const TaskHandle next = runner.Start(MarkAfterFrames(&recorder, "next", 1));
  Frames(2);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("gate lookup failed"), std::string::npos) << errors[0];
  EXPECT_TRUE(failing.IsDone());
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(Events(), (std::vector<std::string>{"next@1"}));
}

TEST_F(TaskErrors, ThrowingEndCallbackIsReported) {
  TaskHandle handle = runner.Start(MarkAfterFrames(&recorder, "task", 1));
  handle.OnEnd([] { throw std::runtime_error("callback broke"); });
  // Registered behind the throwing callback to show that one failure does not keep the remaining
  // callbacks from running.
  handle.OnEnd([this] { recorder.Mark("later callback"); });
  Frame();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("callback broke"), std::string::npos);
  EXPECT_EQ(Events(), (std::vector<std::string>{"task@1", "later callback@1"}));
}

class DefaultErrorHandler : public TaskFixture {};

TEST_F(DefaultErrorHandler, WritesToStderrAndNullRestoresIt) {
  int custom = 0;
  scheduler.SetErrorHandler([&custom](const std::string&) { ++custom; });
  // Null has to bring the default handler back, not leave errors without one. The custom handler
  // set just before proves that it was replaced.
  scheduler.SetErrorHandler(nullptr);
  ::testing::internal::CaptureStderr();
  runner.Start(Throws(&recorder, 0, MakeProbe()));
  // Ends the capture before the checks, so their own output goes to the real stderr again.
  const std::string output = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(custom, 0);
  EXPECT_NE(output.find("squad has no leader"), std::string::npos) << output;
}

// --- Running a Task once ---------------------------------------------------------------------

class RunOnce : public TaskFixture {};

TEST_F(RunOnce, SecondStartAfterTheEndShowsNothing) {
  const Task effect = MarkAfterFrames(&recorder, "effect", 1);
  const TaskHandle first = runner.Start(effect);
  Frame();
  ASSERT_TRUE(effect.IsDone());
  // A finished task is not rewound: the handle is done at once and nothing is queued, so "effect"
  // appears a single time.
  const TaskHandle second = runner.Start(effect);
  EXPECT_TRUE(second.IsDone());
  EXPECT_EQ(scheduler.WaitingCount(), 0u);
  Frames(2);
  EXPECT_EQ(Events(), (std::vector<std::string>{"effect@1"}));
}

TEST_F(RunOnce, StartingARunningTaskAgainReturnsADoneHandle) {
  TaskRunner other(scheduler);
  const Task effect = MarkAfterFrames(&recorder, "effect", 2);
  const TaskHandle first = runner.Start(effect);
  const Task copy = effect;
  // Copies share one routine, so it is refused while the first start is running, on the same
  // runner as well as on another one.
  const TaskHandle again = runner.Start(copy);
  const TaskHandle elsewhere = other.Start(copy);

  EXPECT_TRUE(again.IsDone());
  EXPECT_TRUE(elsewhere.IsDone());
  EXPECT_TRUE(first.IsRunning());
  EXPECT_EQ(runner.RunningCount(), 1u);
  EXPECT_EQ(other.RunningCount(), 0u);
  // One frame more than the task needs, which would reveal a second run.
  Frames(3);
  EXPECT_TRUE(copy.IsDone()) << "copies refer to the same routine";
  EXPECT_EQ(Events(), (std::vector<std::string>{"effect@2"}));
}

TEST_F(RunOnce, EmptyTaskIsDone) {
  // A default-constructed Task refers to no coroutine; starting it must neither fail nor add to
  // the running count.
  const Task empty;
  EXPECT_TRUE(empty.IsDone());
  EXPECT_TRUE(runner.Start(empty).IsDone());
  EXPECT_EQ(runner.RunningCount(), 0u);
}

}  // namespace
