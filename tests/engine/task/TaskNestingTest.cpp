// co_await on a Task: the child runs inline and the parent goes on when it ends.

#include <string>
#include <vector>

#include "TaskTestSupport.h"

namespace {

using engine::Task;
using engine::TaskHandle;
using tasktest::Recorder;
using tasktest::TaskFixture;

// With `frames` 0 the loop is skipped and the body ends without suspending; otherwise "child ends"
// comes `frames` frames after "child begins".
Task Child(Recorder* recorder, int frames) {
  recorder->Mark("child begins");
  for (int i = 0; i < frames; ++i) co_await engine::NextFrame();
  recorder->Mark("child ends");
}

Task Parent(Recorder* recorder, int childFrames) {
  recorder->Mark("parent begins");
  co_await Child(recorder, childFrames);
  recorder->Mark("parent goes on");
  co_await engine::NextFrame();
  recorder->Mark("parent ends");
}

class InlineChild : public TaskFixture {};

TEST_F(InlineChild, RunsAtOnceAndTheParentGoesOnInTheFrameItEnds) {
  const TaskHandle handle = runner.Start(Parent(&recorder, 2));
  EXPECT_EQ(Events(), (std::vector<std::string>{"parent begins@0", "child begins@0"}));
  // Both coroutines are suspended, but the parent has no queue entry of its own while it awaits.
  EXPECT_EQ(scheduler.WaitingCount(), 1u) << "only the child waits in the queue";
  // The child was awaited, not started, so the runner counts the parent alone.
  EXPECT_EQ(runner.RunningCount(), 1u);

  Frames(2);
  EXPECT_EQ(Events(), (std::vector<std::string>{"parent begins@0", "child begins@0", "child ends@2",
                                                "parent goes on@2"}));
  // The parent's own NextFrame began in frame 2, so it is due in frame 3.
  Frame();
  EXPECT_EQ(Events().back(), "parent ends@3");
  EXPECT_TRUE(handle.IsDone());
}

TEST_F(InlineChild, ChildWithoutWaitsIsLikeACall) {
  runner.Start(Parent(&recorder, 0));
  EXPECT_EQ(Events(), (std::vector<std::string>{"parent begins@0", "child begins@0", "child ends@0",
                                                "parent goes on@0"}));
}

TEST_F(InlineChild, TheParentResumesBeforeLaterQueuedTasks) {
  runner.Start(Parent(&recorder, 1));
  // This child queues behind the parent's child. If the end of a child merely queued its parent,
  // "parent goes on" would come after the second "child ends".
  runner.Start(Child(&recorder, 1));
  Frame();
  EXPECT_EQ(Events(), (std::vector<std::string>{"parent begins@0", "child begins@0", "child begins@0",
                                                "child ends@1", "parent goes on@1", "child ends@1"}));
}

// `task` is a copy that shares the coroutine with the caller's Task, so the test can ask its own
// copy whether the child is done.
Task AwaitTask(Recorder* recorder, Task task) {
  co_await task;
  recorder->Mark("awaited");
}

TEST_F(InlineChild, AwaitedTaskReportsDoneAndRunsOnlyOnce) {
  Task child = Child(&recorder, 1);
  runner.Start(AwaitTask(&recorder, child));
  EXPECT_FALSE(child.IsDone());
  Frame();
  EXPECT_TRUE(child.IsDone());

  // Awaiting it again, or starting it, runs nothing.
  runner.Start(AwaitTask(&recorder, child));
  EXPECT_TRUE(runner.Start(child).IsDone());
  // The second "awaited@1" comes from the second AwaitTask; the child's own marks appear once.
  EXPECT_EQ(Events(), (std::vector<std::string>{"child begins@0", "child ends@1", "awaited@1", "awaited@1"}));
}

TEST_F(InlineChild, TaskRunningElsewhereIsNotAwaited) {
  Task child = Child(&recorder, 3);
  const TaskHandle handle = runner.Start(child);
  runner.Start(AwaitTask(&recorder, child));
  // "awaited@0" is marked while the child still has three frames to go: the await returns at once
  // and leaves the child to the runner that started it.
  EXPECT_EQ(Events(), (std::vector<std::string>{"child begins@0", "awaited@0"}));
  EXPECT_TRUE(handle.IsRunning());
}

// Each level awaits the next; a driver that resumed children from inside their parents would
// overflow the stack long before the bottom.
Task Nest(Recorder* recorder, int depth) {
  if (depth == 0) {
    recorder->Mark("bottom");
    co_await engine::NextFrame();
    recorder->Mark("bottom resumed");
    // Without this return the bottom level would go on to await depth -1 and never end.
    co_return;
  }
  co_await Nest(recorder, depth - 1);
}

TEST_F(InlineChild, DeepNestingDoesNotGrowTheStack) {
  // Depths 100000 down to 0 make 100001 coroutines, all begun within this call, and only the
  // bottom one waits. In frame 1 its end lets every level above finish in the same pass.
  const TaskHandle handle = runner.Start(Nest(&recorder, 100000));
  EXPECT_EQ(scheduler.WaitingCount(), 1u);
  Frame();
  EXPECT_EQ(Events(), (std::vector<std::string>{"bottom@0", "bottom resumed@1"}));
  EXPECT_TRUE(handle.IsDone());
}

Task ManyChildren(Recorder* recorder, int count) {
  // These children end without suspending, so the whole loop runs inside Start. A driver that kept
  // a stack level for each finished child would be 50000 levels deep.
  for (int i = 0; i < count; ++i) co_await Child(recorder, 0);
  recorder->Mark("all done");
}

TEST_F(InlineChild, LongSequenceOfChildrenRunsInOneGo) {
  runner.Start(ManyChildren(&recorder, 50000));
  // Two marks for each of 50000 children, plus "all done".
  ASSERT_EQ(Events().size(), 100001u);
  EXPECT_EQ(Events().back(), "all done@0");
}

}  // namespace
