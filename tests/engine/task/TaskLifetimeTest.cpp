// Who frees a coroutine frame, and when: never-started tasks, destroyed runners and schedulers,
// handles that outlive their task.

#include <memory>
#include <string>
#include <vector>

#include "TaskTestSupport.h"

namespace {

using engine::Task;
using engine::TaskHandle;
using engine::TaskRunner;
using engine::TaskScheduler;
using tasktest::FrameAlive;
using tasktest::MakeProbe;
using tasktest::Probe;
using tasktest::Recorder;
using tasktest::TaskFixture;
using tasktest::Ticker;

// Marks as soon as the target has ended, whether it finished or was stopped. A target that has
// already ended does not cost a frame.
Task WaitForHandle(Recorder* recorder, std::string name, TaskHandle target) {
  co_await target;
  recorder->Mark(name);
}

class Lifetime : public TaskFixture {};

TEST_F(Lifetime, NeverStartedTaskFreesItsFrameWithItsLastCopy) {
  const Probe probe = MakeProbe();
  // The call creates the frame, which holds a copy of the probe, but runs none of the body. The
  // pointers let the test drop each Task at a moment it chooses.
  auto task = std::make_unique<Task>(Ticker(&recorder, "never", probe));
  auto copy = std::make_unique<Task>(*task);
  EXPECT_FALSE(task->IsDone());
  task.reset();
  EXPECT_TRUE(FrameAlive(probe));
  copy.reset();
  EXPECT_FALSE(FrameAlive(probe));
  EXPECT_TRUE(Events().empty()) << "a lazy task runs nothing before it is started";
}

TEST_F(Lifetime, RunnerDestroyedWhileItsTaskWaits) {
  auto owned = std::make_unique<TaskRunner>(scheduler);
  const Probe probe = MakeProbe();
  bool ended = false;
  TaskHandle handle = owned->Start(Ticker(&recorder, "A", probe));
  handle.OnEnd([&ended] { ended = true; });
  Frame();
  // Destroying the runner stops its waiting task, runs the callback and frees the frame, all
  // without a flush, because the task is not the one running.
  owned.reset();

  EXPECT_TRUE(ended);
  EXPECT_TRUE(handle.IsDone());
  EXPECT_FALSE(FrameAlive(probe));
  EXPECT_EQ(scheduler.WaitingCount(), 0u);
  Frames(2);
  EXPECT_EQ(Events(), (std::vector<std::string>{"A1@1"}));
}

Task DestroysItsRunner(Recorder* recorder, std::unique_ptr<TaskRunner>* runner, bool waitFirst,
                       [[maybe_unused]] Probe probe) {
  if (waitFirst) co_await engine::NextFrame();
  // Destroys the runner that is executing this very task, so its frame must survive until the task
  // suspends.
  runner->reset();
  // The frame is still alive here: it was not destroyed from inside itself.
  recorder->Mark("goes on, probe " + std::to_string(probe.use_count()));
  // The suspension hands control back for good: the task counts as stopped and is never resumed.
  co_await engine::NextFrame();
  recorder->Mark("never");
}

// Destroyed from the task's first run inside Start, or from a later run inside ResumeWaiting.
class RunnerDestroyedByItsTask : public TaskFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(RunnerDestroyedByItsTask, TaskRunsOnToItsNextSuspensionAndIsFreedLater) {
  const bool waitFirst = GetParam();
  auto owned = std::make_unique<TaskRunner>(scheduler);
  const Probe probe = MakeProbe();
  // A second task on the same runner shows that the reset also stops tasks other than the one that
  // caused it.
  owned->Start(Ticker(&recorder, "sibling", probe));
  const TaskHandle handle = owned->Start(DestroysItsRunner(&recorder, &owned, waitFirst, probe));
  // Without the first wait, the runner has already been destroyed inside Start, which still
  // returns a usable handle.
  if (waitFirst) Frame();
  EXPECT_EQ(owned, nullptr);
  EXPECT_TRUE(handle.IsDone());
  // A running frame cannot be destroyed from within itself, so its release is left to a flush.
  scheduler.Flush();
  EXPECT_FALSE(FrameAlive(probe));
  Frames(2);
  const std::vector<std::string> expected = waitFirst
                                                ? std::vector<std::string>{"sibling1@1", "goes on, probe 3@1"}
                                                : std::vector<std::string>{"goes on, probe 3@0"};
  EXPECT_EQ(Events(), expected);
}

INSTANTIATE_TEST_SUITE_P(Runs, RunnerDestroyedByItsTask, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           // GoogleTest appends this to the test name, so it may hold only
                           // letters, digits and underscores.
                           return info.param ? std::string("DuringResumeWaiting")
                                             : std::string("DuringStart");
                         });

// Nothing but the runner and the queue refers to these tasks once they are stopped.
TEST_F(Lifetime, StoppedTasksWithoutHandlesLeaveNothingBehind) {
  // The three frames share one probe, so it reads as gone only when all of them have been freed.
  const Probe probe = MakeProbe();
  for (int i = 0; i < 3; ++i) runner.Start(Ticker(&recorder, "A", probe));
  Frame();
  runner.StopAll();
  scheduler.Flush();
  EXPECT_EQ(scheduler.WaitingCount(), 0u);
  EXPECT_FALSE(FrameAlive(probe));
  Frames(2);
  EXPECT_EQ(Events(), (std::vector<std::string>{"A1@1", "A1@1", "A1@1"}));
}

TEST_F(Lifetime, HandleOutlivesItsTask) {
  TaskHandle handle;
  {
    TaskRunner shortLived(scheduler);
    handle = shortLived.Start(Ticker(&recorder, "A", MakeProbe()));
    Frame();
  }
  // The runner is gone by now; the flush also clears what its end may have left, so the handle is
  // all that remains.
  scheduler.Flush();
  EXPECT_TRUE(handle.IsDone());
  handle.Stop();
  int calls = 0;
  handle.OnEnd([&calls] { ++calls; });
  EXPECT_EQ(calls, 1);
  // The target ended long ago, so the waiter marks within Start, still at frame 1 and with no
  // further frame.
  runner.Start(WaitForHandle(&recorder, "waiter", handle));
  EXPECT_EQ(Events(), (std::vector<std::string>{"A1@1", "waiter@1"}));
}

TEST_F(Lifetime, WaiterOnATaskWhoseRunnerIsDestroyedGoesOn) {
  auto owned = std::make_unique<TaskRunner>(scheduler);
  const TaskHandle target = owned->Start(Ticker(&recorder, "target", MakeProbe()));
  // The waiter belongs to a different runner, so destroying the target's runner ends its wait but
  // not the waiter itself.
  runner.Start(WaitForHandle(&recorder, "waiter", target));
  owned.reset();
  Frame();
  EXPECT_EQ(Events(), (std::vector<std::string>{"waiter@1"}));
}

// A local whose destructor stops another task: destroying one frame ends more work in the same flush.
struct StopOnDestroy {
  // Points at a handle owned by the test, which has to outlive the frame holding this object.
  TaskHandle* target;
  ~StopOnDestroy() { target->Stop(); }
};

Task HoldsAStopper(TaskHandle* target, [[maybe_unused]] Probe probe) {
  // A local of a coroutine lives in its frame, so its destructor runs when the stopped task's
  // frame is destroyed.
  StopOnDestroy stopper{target};
  for (;;) co_await engine::NextFrame();
}

TEST_F(Lifetime, FrameDestructorStoppingAnotherTaskIsFlushedInTheSameFlush) {
  const Probe holderProbe = MakeProbe();
  const Probe targetProbe = MakeProbe();
  TaskHandle target = runner.Start(Ticker(&recorder, "target", targetProbe));
  TaskHandle holder = runner.Start(HoldsAStopper(&target, holderProbe));
  // Starts the chain: freeing this frame stops the target, whose own frame then has to be freed by
  // the flush that is already under way.
  holder.Stop();
  scheduler.Flush();
  EXPECT_FALSE(FrameAlive(holderProbe));
  EXPECT_TRUE(target.IsDone());
  EXPECT_FALSE(FrameAlive(targetProbe));
  EXPECT_EQ(scheduler.WaitingCount(), 0u);
  Frame();
  EXPECT_TRUE(Events().empty());
}

TEST(SchedulerLifetime, SchedulerDestroyedBeforeItsRunnerStopsTheRunnersTasks) {
  Recorder recorder;
  const Probe probe = MakeProbe();
  // Held by pointer so that it can be destroyed before the runner, the reverse of the usual order
  // of locals.
  auto scheduler = std::make_unique<TaskScheduler>();
  recorder.scheduler = scheduler.get();
  TaskRunner runner(*scheduler);
  const TaskHandle handle = runner.Start(Ticker(&recorder, "A", probe));
  scheduler.reset();

  EXPECT_TRUE(handle.IsDone());
  EXPECT_FALSE(FrameAlive(probe));
  const Task late = Ticker(&recorder, "late", probe);
  EXPECT_TRUE(runner.Start(late).IsDone()) << "a runner without scheduler starts nothing";
  // The refused start did not use the task up: it has neither run nor ended.
  EXPECT_FALSE(late.IsDone());
  EXPECT_EQ(runner.RunningCount(), 0u);
  EXPECT_TRUE(recorder.events.empty());
}

TEST(SchedulerLifetime, DestroyingTheSchedulerFreesEveryFrame) {
  const Probe probe = MakeProbe();
  Recorder recorder;
  {
    TaskScheduler scheduler;
    recorder.scheduler = &scheduler;
    TaskRunner runner(scheduler);
    TaskHandle handle = runner.Start(Ticker(&recorder, "A", probe));
    runner.Start(Ticker(&recorder, "B", probe));
    handle.Stop();  // left for a flush that never comes before the destructors
    // One copy belongs to the test and one to each of the two frames; the stopped task still keeps
    // its frame at this point.
    EXPECT_EQ(probe.use_count(), 3);
  }
  // Locals go in reverse order, the runner before the scheduler, and afterwards only the test's
  // own copy is left.
  EXPECT_EQ(probe.use_count(), 1);
}

}  // namespace
