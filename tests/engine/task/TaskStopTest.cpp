// Stopping tasks from outside and from inside, with and without inline children.

#include <memory>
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
using tasktest::Ticker;

class StopFromOutside : public TaskFixture {};

TEST_F(StopFromOutside, StoppedTaskNeverResumesAndItsFrameGoesAtTheFlush) {
  const Probe probe = MakeProbe();
  TaskHandle handle = runner.Start(Ticker(&recorder, "A", probe));
  Frame();
  // The task is suspended in its second wait here, so the stop takes effect at once and also
  // removes its entry from the queue.
  handle.Stop();

  EXPECT_TRUE(handle.IsDone());
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_EQ(runner.RunningCount(), 0u);
  EXPECT_EQ(scheduler.WaitingCount(), 0u);
  EXPECT_TRUE(FrameAlive(probe)) << "frames are destroyed at flush points only";
  // Called by hand to separate the stop from the destruction; in other tests EndFrame does this.
  scheduler.Flush();
  EXPECT_FALSE(FrameAlive(probe));

  Frames(2);
  EXPECT_EQ(Events(), (std::vector<std::string>{"A1@1"}));
}

TEST_F(StopFromOutside, StopAllStopsOnlyThisRunnersTasks) {
  TaskRunner other(scheduler);
  // One probe is shared by all three frames, so its use count is the number of living frames plus
  // one for this variable.
  const Probe probe = MakeProbe();
  const TaskHandle a = runner.Start(Ticker(&recorder, "A", probe));
  const TaskHandle b = runner.Start(Ticker(&recorder, "B", probe));
  const TaskHandle c = other.Start(Ticker(&recorder, "C", probe));
  runner.StopAll();
  // Ticks C once and also flushes, which the use count below depends on.
  Frame();

  EXPECT_TRUE(a.IsDone());
  EXPECT_TRUE(b.IsDone());
  EXPECT_TRUE(c.IsRunning());
  EXPECT_EQ(probe.use_count(), 2) << "only C's frame is left";
  EXPECT_EQ(Events(), (std::vector<std::string>{"C1@1"}));
}

TEST_F(StopFromOutside, StoppingTwiceOrAfterTheEndChangesNothing) {
  TaskHandle handle = runner.Start(Ticker(&recorder, "A", MakeProbe()));
  const TaskHandle other = runner.Start(Ticker(&recorder, "B", MakeProbe()));
  handle.Stop();
  handle.Stop();
  // An empty handle takes Stop too.
  TaskHandle().Stop();
  Frame();
  EXPECT_TRUE(other.IsRunning());
  // A count lowered by each Stop call, and not just by the first, would have reached 0 here.
  EXPECT_EQ(runner.RunningCount(), 1u);
  EXPECT_EQ(Events(), (std::vector<std::string>{"B1@1"}));
}

// --- From inside ------------------------------------------------------------------------------

Task StopsItsRunner(Recorder* recorder, TaskRunner* runner, [[maybe_unused]] Probe probe) {
  // Waiting once first makes the stop happen from within the ResumeWaiting pass.
  co_await engine::NextFrame();
  // This covers the calling task as well. Its body is still executing, so it is marked as ended
  // but runs on to the next co_await, which does not return.
  runner->StopAll();
  recorder->Mark("runs on to its next suspension");
  co_await engine::NextFrame();
  recorder->Mark("never");
}

class StopFromInside : public TaskFixture {};

TEST_F(StopFromInside, TaskStoppingItsOwnRunnerStopsAtItsNextSuspension) {
  const Probe probe = MakeProbe();
  const TaskHandle self = runner.Start(StopsItsRunner(&recorder, &runner, probe));
  // Queued behind the stopping task, so it is stopped in the very pass that was about to resume
  // it: not even "sibling1" is recorded.
  const TaskHandle sibling = runner.Start(Ticker(&recorder, "sibling", probe));
  Frames(3);

  EXPECT_EQ(Events(), (std::vector<std::string>{"runs on to its next suspension@1"}));
  EXPECT_TRUE(self.IsDone());
  EXPECT_TRUE(sibling.IsDone());
  EXPECT_FALSE(FrameAlive(probe));
  EXPECT_EQ(scheduler.WaitingCount(), 0u);
}

// There is no wait before StopAll, so the stop happens while Start is still on the stack.
Task StopsAtOnce(Recorder* recorder, TaskRunner* runner, [[maybe_unused]] Probe probe) {
  runner->StopAll();
  recorder->Mark("after stop");
  co_await engine::NextFrame();
  recorder->Mark("never");
}

TEST_F(StopFromInside, DuringStartTheHandleComesBackDone) {
  const Probe probe = MakeProbe();
  const Task task = StopsAtOnce(&recorder, &runner, probe);
  // The body runs up to its co_await inside this call, so the task is stopped before the caller
  // has a handle to it.
  const TaskHandle handle = runner.Start(task);
  EXPECT_TRUE(handle.IsDone());
  EXPECT_TRUE(task.IsDone());
  // Would resume the task if it had been left in the queue, and flushes its frame.
  Frame();
  EXPECT_EQ(Events(), (std::vector<std::string>{"after stop@0"}));
  EXPECT_FALSE(FrameAlive(probe)) << "a started frame goes at the flush even while a Task copy remains";
}

// A wait that would not suspend still stops a stopped task; so does awaiting a child.
Task StopsItselfThenAwaits(Recorder* recorder, TaskHandle* self, int wait) {
  // `*self` is assigned only when Start has returned. Without this wait the body would call Stop
  // on a handle that is still empty.
  co_await engine::NextFrame();
  self->Stop();
  recorder->Mark("stopped");
  switch (wait) {
    case 0:
      // The condition already holds, so for a running task this would go on without suspending.
      // Cases 1 and 2 are the same for the other waits.
      co_await engine::WaitUntil([] { return true; });
      break;
    case 1:
      co_await engine::WaitWhile([] { return false; });
      break;
    case 2:
      co_await TaskHandle();
      break;
    case 3:
      // The child must not be left behind in the queue either; the test checks this through
      // WaitingCount.
      co_await Ticker(recorder, "child", MakeProbe());
      break;
    default:
      co_return;  // reaching the end after the stop ends nothing twice
  }
  recorder->Mark("never");
}

class StopThenAwait : public TaskFixture, public ::testing::WithParamInterface<int> {};

TEST_P(StopThenAwait, NoWaitLetsAStoppedTaskGoOn) {
  TaskHandle self;
  int ends = 0;
  self = runner.Start(StopsItselfThenAwaits(&recorder, &self, GetParam()));
  // The task is still in its first wait, so the callback is in place before the stop in frame 1.
  self.OnEnd([&ends] { ++ends; });
  Frames(3);
  EXPECT_EQ(Events(), (std::vector<std::string>{"stopped@1"}));
  // The stop ends the task; arriving at the next wait or at co_return afterwards must not report a
  // second end.
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(scheduler.WaitingCount(), 0u);
}

// The values select the switch cases; 4 takes the default branch, where the body reaches its end
// instead of another wait.
INSTANTIATE_TEST_SUITE_P(Waits, StopThenAwait, ::testing::Values(0, 1, 2, 3, 4));

// --- Inline children ---------------------------------------------------------------------------

Task WaitingChild(Recorder* recorder, [[maybe_unused]] Probe probe) {
  recorder->Mark("child waits");
  co_await engine::NextFrame();
  // Two waits, so that a test can run one frame and still find the child suspended.
  co_await engine::NextFrame();
  recorder->Mark("never");
}

// `child` is taken by value so that a test can keep a copy and check the child's state after the
// parent has been stopped.
Task ParentOf(Recorder* recorder, Task child, [[maybe_unused]] Probe probe) {
  co_await child;
  recorder->Mark("never");
}

class StopNested : public TaskFixture {};

TEST_F(StopNested, StoppingTheParentStopsTheWaitingChild) {
  const Probe parentProbe = MakeProbe();
  const Probe childProbe = MakeProbe();
  const Task child = WaitingChild(&recorder, childProbe);
  TaskHandle parent = runner.Start(ParentOf(&recorder, child, parentProbe));
  Frame();
  // Only the child is in the queue, so stopping the parent has to reach down to the coroutine it
  // awaits; otherwise the child would go on by itself in frame 2.
  parent.Stop();

  EXPECT_TRUE(child.IsDone());
  EXPECT_EQ(scheduler.WaitingCount(), 0u);
  Frames(3);
  EXPECT_FALSE(FrameAlive(parentProbe));
  EXPECT_FALSE(FrameAlive(childProbe));
  EXPECT_EQ(Events(), (std::vector<std::string>{"child waits@0"}));
}

TEST_F(StopNested, DestroyingTheRunnerStopsNestedChildren) {
  // Held by pointer so that the test can destroy the runner while the tasks still wait; the
  // scheduler and the handles outlive it.
  auto owned = std::make_unique<TaskRunner>(scheduler);
  const Probe probe = MakeProbe();
  const Task child = WaitingChild(&recorder, probe);
  const TaskHandle parent = owned->Start(ParentOf(&recorder, child, probe));
  owned.reset();
  EXPECT_TRUE(parent.IsDone());
  EXPECT_TRUE(child.IsDone());
  // No Flush is called here: both frames are already gone once the runner has been destroyed, and
  // this variable holds the last reference.
  EXPECT_EQ(probe.use_count(), 1);
  Frames(2);
  EXPECT_EQ(Events(), (std::vector<std::string>{"child waits@0"}));
}

Task ChildStopsRunner(Recorder* recorder, TaskRunner* runner, [[maybe_unused]] Probe probe) {
  co_await engine::NextFrame();
  // The runner knows this child only through the parent that awaits it, so the stop goes to the
  // parent and from there back to the child now executing.
  runner->StopAll();
  recorder->Mark("child stopped its runner");
  co_await engine::NextFrame();
  recorder->Mark("never");
}

TEST_F(StopNested, ChildStoppingItsRunnerStopsItsParent) {
  const Probe probe = MakeProbe();
  const TaskHandle parent =
      runner.Start(ParentOf(&recorder, ChildStopsRunner(&recorder, &runner, probe), probe));
  Frames(3);
  // The parent ends even though its child was in the middle of its body when the stop came. The
  // child still makes its mark, then halts at its next wait, and the flush removes both frames.
  EXPECT_TRUE(parent.IsDone());
  EXPECT_FALSE(FrameAlive(probe));
  EXPECT_EQ(Events(), (std::vector<std::string>{"child stopped its runner@1"}));
}

}  // namespace
