// The manager's timing and lifetime rules, driven on plain objects with float tweens.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/platform/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/ValueTweens.h"

namespace {

using engine::Ease;
using engine::TweenHandle;
using engine::TweenManager;

// A float owned by an object: the shape of a UI opacity or a material value.
class Gauge : public engine::Object {
 public:
  explicit Gauge(float start = 0.0f) : value(start) {}
  // Marks the object dead without freeing it, so value and writes can still be read afterwards.
  void Destroy() { MarkDead(); }

  // The lambdas capture this, so a Gauge must stay at its address while its tween lives; tests
  // that keep many hold them through unique_ptr.
  TweenHandle Tween(TweenManager& manager, float end, float duration) {
    return engine::TweenFloat(
        manager, *this, [this] { return value; },
        [this](float v) {
          value = v;
          ++writes;
        },
        end, duration);
  }

  float value;
  // Tells a missing write from one that stored the same value again.
  int writes = 0;
};

// Needs no runtime: time moves by the deltas a test passes to Advance. The gauge is declared last
// and so destroyed first, while the manager may still hold tweens on it.
class TweenManagerTest : public ::testing::Test {
 protected:
  TweenManager tweens;
  Gauge gauge;
};

TEST_F(TweenManagerTest, FirstAdvanceCountsItsFullDeltaAndReadsTheStartThen) {
  TweenHandle tween = gauge.Tween(tweens, 10.0f, 1.0f).SetEase(Ease::Linear);
  gauge.value = 4.0f;  // moved after creation: the tween starts from here
  EXPECT_EQ(gauge.writes, 0) << "nothing is written before the first Advance";
  tweens.Advance(0.5);
  // Halfway from 4 to 10 is 7; a start of 0 taken at creation would give 5. It also shows that the
  // first step counts in full.
  EXPECT_FLOAT_EQ(gauge.value, 7.0f);
  EXPECT_TRUE(tween.IsActive());
  EXPECT_EQ(tweens.ActiveCount(), 1u);
}

TEST_F(TweenManagerTest, DefaultEaseIsOutQuad) {
  gauge.Tween(tweens, 10.0f, 1.0f);
  tweens.Advance(0.5);
  // OutQuad at half time is 1 - 0.5 * 0.5 = 0.75 of the way.
  EXPECT_FLOAT_EQ(gauge.value, 7.5f);
}

TEST_F(TweenManagerTest, EndsExactlyOnTheEndValueAndCompletesOnce) {
  // 0.1 is not reachable by adding eased fractions: only an exact final write lands on it.
  int completions = 0;
  TweenHandle tween =
      gauge.Tween(tweens, 0.1f, 1.0f).SetEase(Ease::OutBack).OnComplete([&] { ++completions; });
  // Three steps give about 0.9 s, just short of the end, so the next one overshoots it.
  for (int i = 0; i < 3; ++i) tweens.Advance(0.3);
  EXPECT_TRUE(tween.IsActive());
  tweens.Advance(0.3);  // 1.2 s >= 1 s
  EXPECT_EQ(gauge.value, 0.1f);
  EXPECT_TRUE(tween.IsComplete());
  EXPECT_FALSE(tween.IsActive());
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(tweens.ActiveCount(), 0u);

  // Taken after completion, so a single later write would show as a difference.
  const int writes = gauge.writes;
  tweens.Advance(0.3);
  EXPECT_EQ(gauge.writes, writes) << "a complete tween writes no more";
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenManagerTest, CompletesWhenElapsedReachesDurationExactly) {
  // 0.25 and 0.5 are exact in binary, so the elapsed time equals the duration without rounding,
  // and reaching it must be enough to complete.
  TweenHandle tween = gauge.Tween(tweens, 8.0f, 0.5f);
  tweens.Advance(0.25);
  EXPECT_TRUE(tween.IsActive());
  tweens.Advance(0.25);
  EXPECT_TRUE(tween.IsComplete());
  EXPECT_EQ(gauge.value, 8.0f);
}

TEST_F(TweenManagerTest, FloatDurationsEndOnTheFrameThatReachesThem) {
  // 0.2f is a hair above the double 0.2 that two 0.1 s frames add up to.
  TweenHandle tween = gauge.Tween(tweens, 1.0f, 0.2f).SetDelay(0.1f);
  tweens.Advance(0.1);
  // 0.1f too is slightly above the double 0.1, by about 1.5e-9, so the delay has to end despite
  // that tiny shortfall. The one write stores the start value.
  EXPECT_EQ(gauge.writes, 1) << "the delay ended on this frame";
  tweens.Advance(0.1);
  tweens.Advance(0.1);
  EXPECT_TRUE(tween.IsComplete());
}

TEST_F(TweenManagerTest, ZeroOrNegativeDurationCompletesAtTheFirstAdvance) {
  // A negative duration is handled like zero: creation leaves the value at 1 and the first Advance
  // goes straight to 5.
  for (float duration : {0.0f, -1.0f}) {
    Gauge target(1.0f);
    int completions = 0;
    TweenHandle tween = target.Tween(tweens, 5.0f, duration).OnComplete([&] { ++completions; });
    EXPECT_EQ(target.value, 1.0f) << "duration " << duration;
    // A delta of zero still counts as an Advance, unlike a negative one.
    tweens.Advance(0.0);
    EXPECT_EQ(target.value, 5.0f) << "duration " << duration;
    EXPECT_TRUE(tween.IsComplete());
    EXPECT_EQ(completions, 1);
  }
}

TEST_F(TweenManagerTest, DelayHoldsTheTweenAndTheStartIsReadWhenItEnds) {
  TweenHandle tween = gauge.Tween(tweens, 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
  tweens.Advance(0.25);
  EXPECT_EQ(gauge.writes, 0) << "nothing is written during the delay";
  gauge.value = 2.0f;
  tweens.Advance(0.25);  // the delay is over: starts from 2
  // The delay used up the whole step, so the tween writes its start value with no time elapsed.
  EXPECT_FLOAT_EQ(gauge.value, 2.0f);
  tweens.Advance(0.25);
  // A quarter of the way from 2 to 10 adds 2.
  EXPECT_FLOAT_EQ(gauge.value, 4.0f);
  tweens.Advance(0.75);
  EXPECT_TRUE(tween.IsComplete());
  EXPECT_EQ(gauge.value, 10.0f);
}

TEST_F(TweenManagerTest, TimeLeftOverFromTheDelayMovesTheTween) {
  gauge.Tween(tweens, 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.25f);
  tweens.Advance(0.75);
  // Of the 0.75 s step the delay takes 0.25, and the remaining 0.5 s moves the tween halfway.
  EXPECT_FLOAT_EQ(gauge.value, 5.0f);
}

TEST_F(TweenManagerTest, NegativeOrNaNDeltaMovesNothing) {
  gauge.Tween(tweens, 10.0f, 1.0f).SetEase(Ease::Linear);
  tweens.Advance(-1.0);
  // NaN fails every comparison, so a test for delta < 0 would let it through, and adding it would
  // spoil the elapsed time for good.
  tweens.Advance(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(gauge.value, 0.0f);
  tweens.Advance(0.5);
  // Exactly half shows that the two bad deltas neither set the clock back nor broke it.
  EXPECT_FLOAT_EQ(gauge.value, 5.0f);
}

TEST_F(TweenManagerTest, KillStopsWithoutWritingOrCallingBack) {
  bool called = false;
  TweenHandle tween =
      gauge.Tween(tweens, 10.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { called = true; });
  tweens.Advance(0.5);
  tween.Kill();
  EXPECT_FALSE(tween.IsActive());
  EXPECT_FALSE(tween.IsComplete());
  EXPECT_EQ(tweens.ActiveCount(), 0u);
  // Long enough to finish the tween if the kill had not removed it.
  tweens.Advance(1.0);
  EXPECT_FLOAT_EQ(gauge.value, 5.0f);
  EXPECT_FALSE(called);
}

TEST_F(TweenManagerTest, KillWithCompleteWritesTheEndAndCallsBackAtOnce) {
  int completions = 0;
  TweenHandle tween = gauge.Tween(tweens, 10.0f, 1.0f).OnComplete([&] { ++completions; });
  tweens.Advance(0.25);
  // The end write and the callback both happen inside this call, with no Advance needed.
  tween.Kill(true);
  EXPECT_EQ(gauge.value, 10.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(tween.IsComplete());
  tween.Kill(true);
  tweens.Advance(1.0);
  EXPECT_EQ(completions, 1) << "a second kill and later frames change nothing";
}

TEST_F(TweenManagerTest, KillWithCompleteBeforeTheFirstAdvanceStillLandsOnTheEnd) {
  TweenHandle tween = gauge.Tween(tweens, 3.0f, 1.0f);
  // The start has not been read yet; landing on the end does not depend on it.
  tween.Kill(true);
  EXPECT_EQ(gauge.value, 3.0f);
  EXPECT_TRUE(tween.IsComplete());
}

TEST_F(TweenManagerTest, KillAllStopsEverythingSilently) {
  Gauge other;
  bool called = false;
  TweenHandle a = gauge.Tween(tweens, 1.0f, 1.0f).OnComplete([&] { called = true; });
  TweenHandle b = other.Tween(tweens, 1.0f, 1.0f);
  tweens.KillAll();
  tweens.Advance(2.0);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
  EXPECT_FALSE(a.IsActive());
  EXPECT_FALSE(b.IsComplete());
  // Neither tween had advanced before KillAll, so not even a start value was written.
  EXPECT_EQ(gauge.writes + other.writes, 0);
  EXPECT_FALSE(called);
}

TEST_F(TweenManagerTest, DestroyedTargetIsKilledSilently) {
  bool called = false;
  TweenHandle tween = gauge.Tween(tweens, 10.0f, 1.0f).OnComplete([&] { called = true; });
  tweens.Advance(0.5);
  // The tween has already written once, so the later check compares with this count, not with
  // zero.
  const int writes = gauge.writes;
  gauge.Destroy();
  tweens.Advance(1.0);  // would have completed
  EXPECT_EQ(gauge.writes, writes);
  EXPECT_FALSE(called);
  EXPECT_FALSE(tween.IsActive());
  EXPECT_FALSE(tween.IsComplete());
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenManagerTest, KillWithCompleteOnADestroyedTargetWritesNothing) {
  bool called = false;
  TweenHandle tween = gauge.Tween(tweens, 10.0f, 1.0f).OnComplete([&] { called = true; });
  gauge.Destroy();
  // A kill that completes also checks whether the target is alive, so a dead one gets no final
  // write and no callback.
  tween.Kill(true);
  EXPECT_EQ(gauge.writes, 0);
  EXPECT_FALSE(called);
  EXPECT_FALSE(tween.IsComplete());
}

TEST_F(TweenManagerTest, AdvancesInCreationOrder) {
  std::vector<std::string> order;
  // Declared as a, b, c but tweened as c, a, b, so the result cannot come from the order of the
  // objects.
  Gauge a, b, c;
  c.Tween(tweens, 1.0f, 0.5f).OnComplete([&] { order.push_back("c"); });
  a.Tween(tweens, 1.0f, 0.5f).OnComplete([&] { order.push_back("a"); });
  b.Tween(tweens, 1.0f, 0.5f).OnComplete([&] { order.push_back("b"); });
  tweens.Advance(0.5);
  EXPECT_EQ(order, (std::vector<std::string>{"c", "a", "b"}));
}

TEST_F(TweenManagerTest, OrderSurvivesRemovalOfFinishedTweens) {
  std::vector<int> order;
  std::vector<std::unique_ptr<Gauge>> gauges;
  std::vector<TweenHandle> handles;
  for (int i = 0; i < 6; ++i) {
    gauges.push_back(std::make_unique<Gauge>());
    // Odd ones finish in the first frame, even ones in the third.
    handles.push_back(gauges.back()->Tween(tweens, 1.0f, i % 2 ? 0.1f : 1.0f).OnComplete([&order, i] {
      order.push_back(i);
    }));
  }
  // Ends 1, 3 and 5, which leaves gaps that must close without changing the order of 0, 2 and 4.
  tweens.Advance(0.4);
  handles[2].Kill();
  handles[4].SetEase(Ease::InQuad);  // reaches the right tween after the vector was compacted
  tweens.Advance(0.4);
  // The new ease applies to all the elapsed time, not just to what follows: 0.8 * 0.8 = 0.64.
  EXPECT_FLOAT_EQ(gauges[4]->value, 0.64f);
  tweens.Advance(0.4);
  // Tween 2 was killed and is missing; 0 and 4 end together at 1.2 s in creation order.
  EXPECT_EQ(order, (std::vector<int>{1, 3, 5, 0, 4}));
}

TEST_F(TweenManagerTest, TweenChainedFromACallbackStartsAtTheNextAdvance) {
  TweenHandle second;
  gauge.Tween(tweens, 10.0f, 0.5f).OnComplete([&] {
    // The finished tween is already out of the count when its callback runs.
    EXPECT_EQ(tweens.ActiveCount(), 0u);
    second = gauge.Tween(tweens, 20.0f, 1.0f).SetEase(Ease::Linear);
    EXPECT_EQ(tweens.ActiveCount(), 1u);
  });
  tweens.Advance(0.75);  // the first ends; the second must not take the rest of this frame
  EXPECT_EQ(gauge.value, 10.0f);
  ASSERT_TRUE(second.IsActive());
  tweens.Advance(0.5);
  // Halfway from 10 to 20. Had the second tween taken the 0.25 s left over from the first, it
  // would be at 17.5.
  EXPECT_FLOAT_EQ(gauge.value, 15.0f);
  tweens.Advance(0.5);
  EXPECT_TRUE(second.IsComplete());
  EXPECT_EQ(gauge.value, 20.0f);
}

TEST_F(TweenManagerTest, ManyTweensChainedInOneAdvanceKeepTheirHandles) {
  // Enough new tweens from callbacks to reallocate storage while Advance walks it.
  std::vector<std::unique_ptr<Gauge>> gauges;
  std::vector<TweenHandle> chained;
  for (int i = 0; i < 50; ++i) {
    gauges.push_back(std::make_unique<Gauge>());
    // The heap object keeps its address when the vector grows, so the callback can hold this
    // pointer.
    Gauge* g = gauges.back().get();
    g->Tween(tweens, 1.0f, 0.0f).OnComplete([this, g, &chained] {
      chained.push_back(g->Tween(tweens, 2.0f, 1.0f).SetEase(Ease::Linear));
    });
  }
  // All 50 have zero duration, so each ends in this one call and adds its successor while the walk
  // is still going on.
  tweens.Advance(0.1);
  ASSERT_EQ(chained.size(), 50u);
  EXPECT_EQ(tweens.ActiveCount(), 50u);
  // Handles returned during the walk must still reach the right tweens after the storage has moved
  // and the finished ones are gone.
  chained[10].SetEase(Ease::InQuad);
  chained[20].Kill();
  tweens.Advance(0.5);
  // From 1 to 2 at half time: linear gives 1.5, and InQuad, set on number 10, gives 1.25.
  EXPECT_FLOAT_EQ(gauges[0]->value, 1.5f);
  EXPECT_FLOAT_EQ(gauges[10]->value, 1.25f);
  // Killed before its first Advance, so the value is still the one the first tween left.
  EXPECT_EQ(gauges[20]->value, 1.0f);
  EXPECT_EQ(tweens.ActiveCount(), 49u);
}

TEST_F(TweenManagerTest, CallbackKillingALaterTweenStopsItBeforeItWrites) {
  Gauge other;
  TweenHandle later;
  // later is captured by reference and filled in on the next line; this tween is created first, so
  // it ends before the other gets its turn in the frame.
  gauge.Tween(tweens, 1.0f, 0.25f).OnComplete([&] { later.Kill(); });
  later = other.Tween(tweens, 1.0f, 1.0f);
  tweens.Advance(0.25);
  EXPECT_EQ(other.writes, 0);
  EXPECT_FALSE(later.IsActive());
}

TEST_F(TweenManagerTest, KillAllFromACallbackStopsTheRestOfTheFrame) {
  Gauge other;
  bool otherCompleted = false;
  TweenHandle chained;
  gauge.Tween(tweens, 1.0f, 0.25f).OnComplete([&] {
    chained = gauge.Tween(tweens, 2.0f, 1.0f);  // made before the kill: dies with the rest
    tweens.KillAll();
  });
  other.Tween(tweens, 1.0f, 0.25f).OnComplete([&] { otherCompleted = true; });
  tweens.Advance(0.25);
  EXPECT_FALSE(otherCompleted);
  // The other tween was due to finish in this same frame, but the walk had not reached it when
  // everything was killed.
  EXPECT_EQ(other.writes, 0);
  EXPECT_FALSE(chained.IsActive());
  EXPECT_EQ(tweens.ActiveCount(), 0u);
  tweens.Advance(1.0);
  EXPECT_EQ(gauge.value, 1.0f);
}

TEST_F(TweenManagerTest, KillWithCompleteCanChainFromItsCallback) {
  TweenHandle second;
  TweenHandle first = gauge.Tween(tweens, 5.0f, 1.0f).OnComplete([&] {
    second = gauge.Tween(tweens, 7.0f, 1.0f).SetEase(Ease::Linear);
  });
  // The callback runs inside Kill and not inside Advance, so the chained tween gets the next step
  // in full: from 5 to 7, half time is 6.
  first.Kill(true);
  EXPECT_EQ(gauge.value, 5.0f);
  ASSERT_TRUE(second.IsActive());
  tweens.Advance(0.5);
  EXPECT_FLOAT_EQ(gauge.value, 6.0f);
}

TEST_F(TweenManagerTest, SetterKillingItsOwnTweenOnTheLastFrameDoesNotComplete) {
  TweenHandle self;
  bool called = false;
  // The setter uses self, which is assigned only when this call returns; that works because
  // creating a tween writes nothing.
  self = engine::TweenFloat(
      tweens, gauge, [this] { return gauge.value; },
      [&](float v) {
        gauge.value = v;
        self.Kill();
      },
      1.0f, 0.5f);
  self.OnComplete([&] { called = true; });
  // This one step is both the first and the last, so the kill arrives from within the final write
  // and must win over completion.
  tweens.Advance(0.5);
  EXPECT_FALSE(self.IsComplete());
  EXPECT_FALSE(called);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
  gauge.Tween(tweens, 2.0f, 1.0f);
  EXPECT_EQ(tweens.ActiveCount(), 1u) << "the count was not taken down twice";
}

TEST_F(TweenManagerTest, HandleSettersDoNothingOnceTheTweenEnded) {
  int completions = 0;
  TweenHandle tween = gauge.Tween(tweens, 1.0f, 0.0f);
  tweens.Advance(0.0);
  // A callback added after the end is not called late, and the chain still works because each
  // setter hands back the handle.
  tween.OnComplete([&] { ++completions; }).SetEase(Ease::InQuad).SetDelay(1.0f).Kill(true);
  EXPECT_EQ(completions, 0);
  EXPECT_TRUE(tween.IsComplete());
}

TEST(TweenHandleTest, DefaultHandleIsInactiveAndInert) {
  TweenHandle handle;
  EXPECT_FALSE(handle.IsActive());
  EXPECT_FALSE(handle.IsComplete());
  // Done without being complete: there is nothing to wait for, although no end was reached.
  EXPECT_TRUE(handle.IsDone());
  handle.SetEase(Ease::Linear).SetDelay(1.0f).OnComplete([] {}).Kill(true);
  EXPECT_FALSE(handle.IsActive());
}

TEST(TweenHandleTest, HandleOutlivesItsManager) {
  Gauge gauge;
  TweenHandle handle;
  {
    // The inner scope destroys the manager while the gauge and the handle live on.
    TweenManager tweens;
    handle = gauge.Tween(tweens, 1.0f, 1.0f);
    EXPECT_TRUE(handle.IsActive());
  }
  EXPECT_FALSE(handle.IsActive());
  EXPECT_FALSE(handle.IsComplete());
  // These calls must notice that the manager is gone and leave the gauge alone.
  handle.SetEase(Ease::Linear).Kill(true);
  EXPECT_EQ(gauge.writes, 0);
}

TEST(TweenHandleTest, CopiesReferToTheSameTween) {
  TweenManager tweens;
  Gauge gauge;
  TweenHandle original = gauge.Tween(tweens, 1.0f, 1.0f);
  TweenHandle copy = original;
  copy.Kill();
  EXPECT_FALSE(original.IsActive());
}

TEST(ValueTweensTest, Vec3AndColorInterpolateEveryComponent) {
  TweenManager tweens;
  Gauge owner;
  engine::Vec3 offset(0.0f, 10.0f, -4.0f);
  engine::Vec4 color(1.0f, 1.0f, 1.0f, 1.0f);
  engine::TweenVec3(
      tweens, owner, [&] { return offset; }, [&](engine::Vec3 v) { offset = v; },
      engine::Vec3(4.0f, 0.0f, 4.0f), 1.0f)
      .SetEase(Ease::Linear);
  engine::TweenColor(
      tweens, owner, [&] { return color; }, [&](engine::Vec4 v) { color = v; },
      engine::Vec4(0.0f, 0.5f, 1.0f, 0.0f), 1.0f)
      .SetEase(Ease::Linear);
  tweens.Advance(0.25);
  // A quarter of the way, with one component rising from 0, one falling from 10 and one crossing
  // zero from -4 to 4.
  EXPECT_FLOAT_EQ(offset.x, 1.0f);
  EXPECT_FLOAT_EQ(offset.y, 7.5f);
  EXPECT_FLOAT_EQ(offset.z, -2.0f);
  EXPECT_FLOAT_EQ(color.r, 0.75f);
  EXPECT_FLOAT_EQ(color.g, 0.875f);
  // Start and end are both 1 here, so blue must hold still while its neighbours change.
  EXPECT_FLOAT_EQ(color.b, 1.0f);
  EXPECT_FLOAT_EQ(color.a, 0.75f);
  tweens.Advance(1.0);
  EXPECT_EQ(offset, engine::Vec3(4.0f, 0.0f, 4.0f));
  EXPECT_EQ(color, engine::Vec4(0.0f, 0.5f, 1.0f, 0.0f));
}

TEST(ValueTweensTest, MissingGetterOrSetterGivesAnInactiveHandleAndAnError) {
  TweenManager tweens;
  Gauge owner;
  engine::LogRecorder log;
  // The missing function is caught at creation, so no tween enters the manager to fail later in a
  // frame.
  TweenHandle noGetter = engine::TweenFloat(
      tweens, owner, nullptr, [](float) {}, 1.0f, 1.0f);
  TweenHandle noSetter = engine::TweenColor(
      tweens, owner, [] { return engine::Vec4(1.0f); }, nullptr, engine::Vec4(0.0f), 1.0f);
  EXPECT_FALSE(noGetter.IsActive());
  EXPECT_FALSE(noSetter.IsActive());
  EXPECT_EQ(tweens.ActiveCount(), 0u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "TweenFloat: no tween made, the getter is missing"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "TweenColor: no tween made, the setter is missing"));
}

TEST(ValueTweensTest, ThrowingSetterStopsOnlyItsTween) {
  TweenManager tweens;
  Gauge owner, healthy;
  engine::LogRecorder log;
  // The getter works and the setter throws, so the failure comes at the first write, inside
  // Advance.
  TweenHandle broken = engine::TweenFloat(
      tweens, owner, [] { return 0.0f; }, [](float) { throw std::runtime_error("label gone"); }, 1.0f, 1.0f);
  // Created after the broken tween, so it moves in this frame only if the exception is caught
  // before the walk goes on.
  TweenHandle fine = healthy.Tween(tweens, 1.0f, 1.0f);
  tweens.Advance(0.5);
  EXPECT_FALSE(broken.IsActive());
  EXPECT_FALSE(broken.IsComplete());
  EXPECT_TRUE(fine.IsActive());
  EXPECT_GT(healthy.value, 0.0f);
  // The exception's own text has to reach the log, or nobody could tell which setter failed.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "label gone"));
}

TEST(ValueTweensTest, ThrowingCallbackIsLoggedAndTheFrameGoesOn) {
  TweenManager tweens;
  Gauge a, b;
  engine::LogRecorder log;
  bool secondCalled = false;
  // Zero duration makes both tweens finish in the same Advance, with the throwing callback first.
  a.Tween(tweens, 1.0f, 0.0f).OnComplete([] { throw std::runtime_error("bad chain"); });
  b.Tween(tweens, 1.0f, 0.0f).OnComplete([&] { secondCalled = true; });
  tweens.Advance(0.1);
  EXPECT_TRUE(secondCalled);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "bad chain"));
}

}  // namespace
