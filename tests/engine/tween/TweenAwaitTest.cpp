// Frame tasks waiting for tweens, through the runtime's frame loop (tweens advance before
// waiting tasks resume, so a task sees a tween's end in the frame it happens).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenFixture.h"
#include "engine/task/TaskRunner.h"

namespace {

using engine::Task;
using engine::TweenHandle;
using engine::Vec3;

// Starts coroutines that co_await a TweenHandle, then steps the runtime and checks in which frame
// and in what state they resume. Start runs a coroutine at once up to its first unfinished wait;
// further progress comes from RunFrame. Completion, a kill and the death of the target all end the
// wait, and the coroutine asks the handle which it was. Results travel back through a Trace
// pointer, so the Trace and the Transform must outlive every resumption.
struct Trace {
  std::vector<std::string> events;
  Vec3 positionAtResume{0.0f};
};

// Coroutines are free functions with by-value parameters (no capturing lambda coroutines).
Task AwaitTween(TweenHandle tween, engine::Transform* transform, Trace* trace) {
  // Recorded before the wait, so a test can tell that Start already ran this part.
  trace->events.push_back("waiting");
  co_await tween;
  // Read straight after the wakeup, so the transform must still be alive even when the tween's
  // target is not.
  trace->positionAtResume = transform->LocalPosition();
  trace->events.push_back(tween.IsComplete() ? "resumed complete" : "resumed killed");
}

Task AwaitTwoInTurn(TweenHandle first, TweenHandle second, Trace* trace) {
  co_await first;
  trace->events.push_back("first");
  // If the second tween ended during the first wait, this goes on without suspending.
  co_await second;
  trace->events.push_back("second");
}

class TweenAwaitTest : public TweenFixture {
 protected:
  engine::TaskHandle Start(Task task) { return runtime.AppTasks().Start(std::move(task)); }
  // Destroyed before the runtime in the base class, so no task may write here once the test body
  // is over.
  Trace trace;
};

TEST_F(TweenAwaitTest, ResumesInTheFrameTheTweenCompletes) {
  engine::Transform& object = Make("Mover");
  TweenHandle tween = engine::TweenLocalPosition(object, {3, 0, 0}, 0.5f);
  engine::TaskHandle task = Start(AwaitTween(tween, &object, &trace));
  EXPECT_EQ(trace.events, (std::vector<std::string>{"waiting"}));
  runtime.RunFrame(0.25);
  EXPECT_TRUE(task.IsRunning());
  EXPECT_EQ(trace.events.size(), 1u);
  runtime.RunFrame(0.25);
  EXPECT_TRUE(task.IsDone());
  EXPECT_EQ(trace.events.back(), "resumed complete");
  EXPECT_EQ(trace.positionAtResume, Vec3(3, 0, 0)) << "resumed after the end value was written";
}

TEST_F(TweenAwaitTest, ResumesAfterAKill) {
  engine::Transform& object = Make("Mover");
  // A long linear tween makes the killed value easy to work out: 1 s of 10 s is a tenth of 3, or
  // 0.3.
  TweenHandle tween = engine::TweenLocalPosition(object, {3, 0, 0}, 10.0f).SetEase(engine::Ease::Linear);
  engine::TaskHandle task = Start(AwaitTween(tween, &object, &trace));
  runtime.RunFrame(1.0);
  EXPECT_TRUE(task.IsRunning());
  tween.Kill();
  runtime.RunFrame(1.0);
  EXPECT_TRUE(task.IsDone());
  EXPECT_EQ(trace.events.back(), "resumed killed");
  EXPECT_TRUE(Near(trace.positionAtResume, {0.3f, 0, 0})) << "a kill leaves the value where it was";
}

TEST_F(TweenAwaitTest, ResumesWhenTheTargetIsDestroyed) {
  engine::Transform& object = Make("Doomed");
  engine::Transform& witness = Make("Witness");
  TweenHandle tween = engine::TweenLocalPosition(object, {3, 0, 0}, 10.0f);
  // The coroutine reads a transform after waking, so it gets the witness instead of the doomed
  // one.
  engine::TaskHandle task = Start(AwaitTween(tween, &witness, &trace));
  engine::Destroy(object.Owner());
  runtime.RunFrame(0.1);
  EXPECT_TRUE(task.IsDone());
  EXPECT_EQ(trace.events.back(), "resumed killed");
}

TEST_F(TweenAwaitTest, NoSuspensionWhenAlreadyDone) {
  engine::Transform& object = Make("Mover");
  TweenHandle tween = engine::TweenLocalPosition(object, {1, 0, 0}, 1.0f);
  // Writes the end value and completes the tween before the task exists.
  tween.Kill(true);
  engine::TaskHandle finished = Start(AwaitTween(tween, &object, &trace));
  EXPECT_TRUE(finished.IsDone()) << "ran to its end inside Start";
  EXPECT_EQ(trace.events.back(), "resumed complete");

  Trace defaultTrace;
  // A default handle is done but not complete, so only the end of the task is checked here.
  engine::TaskHandle onDefault = Start(AwaitTween(TweenHandle(), &object, &defaultTrace));
  EXPECT_TRUE(onDefault.IsDone()) << "a default handle counts as done";
}

TEST_F(TweenAwaitTest, WaitsForSeveralTweensInTurn) {
  engine::Transform& a = Make("A");
  engine::Transform& b = Make("B");
  TweenHandle first = engine::TweenLocalPosition(a, {1, 0, 0}, 0.25f);
  TweenHandle second = engine::TweenLocalPosition(b, {1, 0, 0}, 0.75f);
  // Both tweens run from the first frame on; the second does not wait for the first to end.
  engine::TaskHandle task = Start(AwaitTwoInTurn(first, second, &trace));
  runtime.RunFrame(0.25);
  EXPECT_EQ(trace.events, (std::vector<std::string>{"first"}));
  runtime.RunFrame(0.25);
  runtime.RunFrame(0.125);
  // 0.625 s have passed, still short of the second tween's 0.75 s; the next 0.125 s reach it
  // exactly.
  EXPECT_TRUE(task.IsRunning());
  runtime.RunFrame(0.125);
  EXPECT_EQ(trace.events, (std::vector<std::string>{"first", "second"}));
}

TEST_F(TweenAwaitTest, TaskStoppedWhileWaitingLeavesTheTweenRunning) {
  engine::Transform& object = Make("Mover");
  TweenHandle tween = engine::TweenLocalPosition(object, {1, 0, 0}, 0.5f);
  engine::TaskHandle task = Start(AwaitTween(tween, &object, &trace));
  // Stopping drops the waiting coroutine, so its second event is not recorded, but the tween
  // belongs to the manager and runs on.
  task.Stop();
  runtime.RunFrame(0.5);
  EXPECT_TRUE(tween.IsComplete());
  EXPECT_EQ(trace.events.size(), 1u);
}

TEST_F(TweenAwaitTest, KillAllWakesWaitingTasks) {
  engine::Transform& object = Make("Mover");
  engine::TaskHandle task =
      Start(AwaitTween(engine::TweenLocalPosition(object, {1, 0, 0}, 5.0f), &object, &trace));
  runtime.Tweens().KillAll();
  // The killed tweens need no more time; a frame is run so that the waiting task gets its turn.
  runtime.RunFrame(0.1);
  EXPECT_TRUE(task.IsDone());
  EXPECT_EQ(trace.events.back(), "resumed killed");
}

}  // namespace
