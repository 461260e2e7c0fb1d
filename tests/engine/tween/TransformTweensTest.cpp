// Transform tweens on real scene objects, advanced through a manager of the test's own.
#include <gtest/gtest.h>

#include "TweenFixture.h"
#include "engine/platform/Log.h"

namespace {

using engine::Ease;
using engine::Transform;
using engine::TweenHandle;
using engine::TweenManager;
using engine::Vec3;

// Creates position, axis, rotation, scale and jump tweens on scene objects, moves time in fixed
// steps and compares what the Transform then reads with hand-worked values. Most tests pass the
// fixture's own tweens manager and step it with Advance; the liveness tests use the overloads
// without a manager, whose tweens move through runtime.RunFrame. The two clocks are separate, so a
// tween made on one does not move when the other is stepped. Midpoint checks set an ease
// explicitly, since the default curve would give other numbers. End values are compared for
// equality where the target is stored as given, and within a tolerance where a parent's arithmetic
// lies between.
class TransformTweensTest : public TweenFixture {};

TEST_F(TransformTweensTest, WorldPositionUnderAParentPassesTheWorldMidpoint) {
  Transform& parent = Make("Parent");
  parent.SetPosition({10, 0, 0});
  // Offset, turn and scale together make local and world coordinates differ, so a tween that mixed
  // the two spaces would miss the checks below.
  parent.SetEulerAngles({0, 90, 0});
  parent.SetLocalScale(Vec3(2.0f));
  Transform& child = Make("Child", &parent.Owner());
  child.SetLocalPosition({1, 1, 1});
  // Read in world space after the parent is set up: the local y of 1 becomes a world y of 2 under
  // the scale of 2.
  const Vec3 start = child.Position();

  TweenHandle tween = engine::TweenPosition(tweens, child, {20, 4, 0}, 1.0f).SetEase(Ease::Linear);
  tweens.Advance(0.5);
  // A linear tween at half time sits on the mean of start and target; in y that is (2 + 4) / 2 =
  // 3.
  EXPECT_TRUE(Near(child.Position(), (start + Vec3(20, 4, 0)) * 0.5f));
  tweens.Advance(0.5);
  EXPECT_TRUE(tween.IsComplete());
  EXPECT_TRUE(Near(child.Position(), {20, 4, 0}));
}

TEST_F(TransformTweensTest, PositionOfARootEndsExactly) {
  Transform& object = Make("Root");
  object.SetPosition({0.3f, -1.7f, 2.9f});
  engine::TweenPosition(tweens, object, {0.1f, 0.2f, 0.7f}, 0.9f).SetEase(Ease::OutBack);
  // Ten steps reach about 1.0 s, clearly past the 0.9 s duration, so rounding in the sum cannot
  // decide whether the tween has ended.
  for (int i = 0; i < 10; ++i) tweens.Advance(0.1);
  // OutBack overshoots on its way and these decimals have no exact binary form, so equality relies
  // on the last write being the target itself, not an interpolated value.
  EXPECT_EQ(object.Position(), Vec3(0.1f, 0.2f, 0.7f));
}

TEST_F(TransformTweensTest, LocalPositionMovesInTheParentSpaceAndEndsExactly) {
  Transform& parent = Make("Parent");
  parent.SetPosition({5, 5, 5});
  // The turn makes a straight local path run in another world direction, which tells the two
  // spaces apart.
  parent.SetEulerAngles({0, 0, 45});
  Transform& child = Make("Child", &parent.Owner());
  child.SetLocalPosition({1, 0, 0});

  engine::TweenLocalPosition(tweens, child, {3, 2, -0.7f}, 1.0f).SetEase(Ease::Linear);
  tweens.Advance(0.5);
  // Halfway from {1, 0, 0} to {3, 2, -0.7}, counted in local units; the parent's offset and turn
  // do not enter.
  EXPECT_TRUE(Near(child.LocalPosition(), {2, 1, -0.35f}));
  tweens.Advance(0.5);
  EXPECT_EQ(child.LocalPosition(), Vec3(3, 2, -0.7f));
}

// One row of the table below: a tween function together with the component and the space it is
// expected to change.
struct AxisCase {
  const char* name;
  // The pointer type picks the overload that takes a manager, since a shorter one without it
  // exists too.
  TweenHandle (*make)(TweenManager&, Transform&, float, float);
  // Index into Vec3, 0 to 2; it must match the axis in the function's name or the checks look at
  // the wrong component.
  int axis;
  // Chooses the accessors in Read and Write and also how strictly the end value is compared.
  bool local;
};

// Runs one test body for each row; Read and Write follow the row's space, so the body can treat
// local and world tweens alike.
class AxisTweens : public TweenFixture, public ::testing::WithParamInterface<AxisCase> {
 protected:
  Vec3 Read(const Transform& t) const { return GetParam().local ? t.LocalPosition() : t.Position(); }
  // Plays the part of other code moving the object halfway through, in the same space as the
  // tween.
  void Write(Transform& t, const Vec3& v) const {
    GetParam().local ? t.SetLocalPosition(v) : t.SetPosition(v);
  }
};

TEST_P(AxisTweens, WriteOnlyTheirAxisAndLeaveOthersAsTheyAreEachFrame) {
  const AxisCase& c = GetParam();
  Transform& parent = Make("Parent");
  // The parent is shifted but not turned or scaled, so a world axis matches the same local axis.
  // The child starts at world {101, 202, 303} and local {1, 2, 3}, far enough apart to expose a
  // mix-up.
  parent.SetPosition({100, 200, 300});
  Transform& child = Make("Child", &parent.Owner());
  child.SetLocalPosition({1, 2, 3});
  const Vec3 start = Read(child);
  // The goal is relative to the start, so half time is 20 further in both spaces: PositionX goes
  // from 101 through 121 to 141.
  const float target = start[c.axis] + 40.0f;

  TweenHandle tween = c.make(tweens, child, target, 1.0f).SetEase(Ease::Linear);
  tweens.Advance(0.5);
  Vec3 mid = Read(child);
  EXPECT_NEAR(mid[c.axis], start[c.axis] + 20.0f, 1e-3f);
  for (int other = 0; other < 3; ++other) {
    if (other != c.axis) {
      EXPECT_FLOAT_EQ(mid[other], start[other]) << "axis " << other;
    }
  }

  // Something else moves the other axes meanwhile: the tween must not put them back.
  const int moved = (c.axis + 1) % 3;
  // For axis 2 this index is 0 and the remaining one, (2 + 2) % 3, is 1, so the tweened, the moved
  // and the untouched axis stay distinct.
  mid[moved] += 7.0f;
  // Sets the whole vector, so the tweened axis just gets back the value read a moment ago.
  Write(child, mid);
  tweens.Advance(0.5);
  const Vec3 end = Read(child);
  EXPECT_TRUE(tween.IsComplete());
  // A local end is stored as given and can be compared exactly; a world end is combined with the
  // parent's offset of up to 300, where a float may lose its last bits.
  if (c.local) {
    EXPECT_EQ(end[c.axis], target);
  } else {
    EXPECT_NEAR(end[c.axis], target, 1e-4f);
  }
  EXPECT_NEAR(end[moved], mid[moved], 1e-4f);
  EXPECT_NEAR(end[(c.axis + 2) % 3], start[(c.axis + 2) % 3], 1e-4f);
}

// The generator at the end supplies the test name suffix, which must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(AllAxes, AxisTweens,
                         ::testing::Values(AxisCase{"PositionX", &engine::TweenPositionX, 0, false},
                                           AxisCase{"PositionY", &engine::TweenPositionY, 1, false},
                                           AxisCase{"PositionZ", &engine::TweenPositionZ, 2, false},
                                           AxisCase{"LocalPositionX", &engine::TweenLocalPositionX, 0, true},
                                           AxisCase{"LocalPositionY", &engine::TweenLocalPositionY, 1, true},
                                           AxisCase{"LocalPositionZ", &engine::TweenLocalPositionZ, 2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransformTweensTest, TwoAxisTweensOnOneObjectBothLand) {
  Transform& object = Make("Runner");
  // The z of 9 belongs to neither tween and has to survive both.
  object.SetLocalPosition({0, 0, 9});
  engine::TweenLocalPositionX(tweens, object, 4.0f, 1.0f).SetEase(Ease::Linear);
  engine::TweenLocalPositionY(tweens, object, -2.0f, 0.5f).SetEase(Ease::Linear);
  tweens.Advance(0.25);
  // X is a quarter through its 1 s, giving 1; Y is halfway through its 0.5 s, giving -1.
  EXPECT_TRUE(Near(object.LocalPosition(), {1, -1, 9}));
  // Carries Y well past its end and X exactly to its own, so both final writes happen in one
  // Advance.
  tweens.Advance(0.75);
  EXPECT_EQ(object.LocalPosition(), Vec3(4, -2, 9));
}

TEST_F(TransformTweensTest, RotationTakesTheShortWayRoundThroughZero) {
  Transform& object = Make("Turner");
  // From 350 to 10 is 20 degrees through zero but 340 the other way, so plain interpolation of the
  // angles would turn the object almost fully round.
  object.SetLocalEulerAngles({0, 350, 0});
  TweenHandle tween = engine::TweenLocalRotation(tweens, object, {0, 10, 0}, 1.0f).SetEase(Ease::Linear);
  tweens.Advance(0.25);
  // A quarter of the 20 degrees is 5, hence 355. The check measures an angle because q and -q
  // describe the same rotation and would fail a comparison by component.
  EXPECT_NEAR(engine::AngleBetween(object.LocalRotation(), engine::QuatFromEuler({0, 355, 0})), 0.0f, 0.05f);
  tweens.Advance(0.25);
  EXPECT_NEAR(engine::AngleBetween(object.LocalRotation(), engine::kIdentityRotation), 0.0f, 0.05f)
      << "passes 0°, not 180°";
  tweens.Advance(0.5);
  EXPECT_TRUE(tween.IsComplete());
  // A second object given the same Euler angles yields the quaternion that the setter makes from
  // them, so equality here covers its sign as well.
  Transform& reference = Make("Reference");
  reference.SetLocalEulerAngles({0, 10, 0});
  EXPECT_EQ(object.LocalRotation(), reference.LocalRotation()) << "ends exactly on the target";
}

TEST_F(TransformTweensTest, WorldRotationUnderARotatedParent) {
  Transform& parent = Make("Parent");
  parent.SetEulerAngles({0, 90, 0});
  Transform& child = Make("Child", &parent.Owner());
  // World 100 under a parent turned by 90 is a local turn of 10; the parent's share must be taken
  // out again at each write.
  child.SetEulerAngles({0, 100, 0});
  engine::TweenRotation(tweens, child, {0, 160, 0}, 1.0f).SetEase(Ease::Linear);
  tweens.Advance(0.5);
  EXPECT_NEAR(engine::AngleBetween(child.Rotation(), engine::QuatFromEuler({0, 130, 0})), 0.0f, 0.05f);
  tweens.Advance(0.5);
  EXPECT_NEAR(engine::AngleBetween(child.Rotation(), engine::QuatFromEuler({0, 160, 0})), 0.0f, 0.01f);
  // 160 - 90 = 70: the local rotation shows that the world target was converted and not stored as
  // it stands.
  EXPECT_NEAR(engine::AngleBetween(child.LocalRotation(), engine::QuatFromEuler({0, 70, 0})), 0.0f, 0.01f);
}

TEST_F(TransformTweensTest, ScaleByVectorAndUniformEndExactly) {
  Transform& a = Make("A");
  Transform& b = Make("B");
  engine::TweenScale(tweens, a, Vec3(2, 3, 0.5f), 1.0f).SetEase(Ease::Linear);
  // The float overload applies one number to all three axes.
  engine::TweenScale(tweens, b, 0.3f, 1.0f).SetEase(Ease::Linear);
  tweens.Advance(0.5);
  // Both objects start at scale 1, so the halves are (1 + 2) / 2, (1 + 3) / 2 and (1 + 0.5) / 2,
  // and 0.65 for the uniform one.
  EXPECT_TRUE(Near(a.LocalScale(), {1.5f, 2.0f, 0.75f}));
  EXPECT_TRUE(Near(b.LocalScale(), Vec3(0.65f)));
  tweens.Advance(0.5);
  EXPECT_EQ(a.LocalScale(), Vec3(2, 3, 0.5f));
  EXPECT_EQ(b.LocalScale(), Vec3(0.3f));
}

TEST_F(TransformTweensTest, JumpPeaksAtTheMiddleOfItsHopAndLandsExactly) {
  Transform& object = Make("Jumper");
  object.SetPosition({0, 1, 0});
  TweenHandle tween = engine::TweenJump(tweens, object, {4, 1, 0.3f}, 2.0f, 1, 1.0f).SetEase(Ease::Linear);
  tweens.Advance(0.25);
  // The hop is the parabola 4 * height * p * (1 - p) added to the straight path. With height 2 and
  // p = 0.25 it adds 1.5 to the base y of 1, giving 2.5.
  EXPECT_TRUE(Near(object.Position(), {1, 1 + 4 * 2 * 0.25f * 0.75f, 0.075f}));
  tweens.Advance(0.25);
  // At p = 0.5 the parabola reaches its full height of 2, so y is 3; at p = 1 it is zero again and
  // the object lands on its target.
  EXPECT_TRUE(Near(object.Position(), {2, 3, 0.15f}));
  tweens.Advance(0.5);
  EXPECT_TRUE(tween.IsComplete());
  EXPECT_EQ(object.Position(), Vec3(4, 1, 0.3f));
}

TEST_F(TransformTweensTest, JumpHopsFollowRawTimeWhileTheBaseFollowsTheEase) {
  Transform& object = Make("Jumper");
  engine::TweenJump(tweens, object, {8, 2, 0}, 1.0f, 2, 1.0f).SetEase(Ease::InQuad);
  tweens.Advance(0.25);  // top of the first hop
  // Raw time 0.25 is half of the first 0.5 s hop, so the full height of 1 is added, while InQuad
  // has moved the base by 0.25 * 0.25 = 0.0625 of the way.
  EXPECT_TRUE(Near(object.Position(), {8 * 0.0625f, 2 * 0.0625f + 1.0f, 0}));
  tweens.Advance(0.25);  // landing between the hops
  // Half the time ends the first hop, so nothing is added; the base is at 0.25 of {8, 2, 0}.
  EXPECT_TRUE(Near(object.Position(), {2, 0.5f, 0}));
  tweens.Advance(0.25);  // top of the second hop
  // Eased progress is 0.75 * 0.75 = 0.5625, so the point is {4.5, 2.125, 0} with the second hop at
  // its top.
  EXPECT_TRUE(Near(object.Position(), {8 * 0.5625f, 2 * 0.5625f + 1.0f, 0}));
  tweens.Advance(0.25);
  EXPECT_EQ(object.Position(), Vec3(8, 2, 0));
}

TEST_F(TransformTweensTest, LocalJumpMovesInParentSpaceAndHopsInWorldY) {
  Transform& parent = Make("Parent");
  parent.SetPosition({0, 10, 0});
  parent.SetLocalScale(Vec3(2.0f));
  Transform& child = Make("Child", &parent.Owner());
  engine::TweenLocalJump(tweens, child, {2, 0, 0}, 1.0f, 1, 1.0f).SetEase(Ease::Linear);
  tweens.Advance(0.5);
  // The base y is the parent's 10; a hop of 1 made in the scaled local space would have reached
  // 12.
  EXPECT_TRUE(Near(child.Position(), {2, 11, 0})) << "local x 1 is world x 2; the hop is 1 world unit";
  tweens.Advance(0.5);
  EXPECT_EQ(child.LocalPosition(), Vec3(2, 0, 0));
}

TEST_F(TransformTweensTest, JumpWithoutHopsStillMakesOne) {
  Transform& object = Make("Jumper");
  engine::TweenJump(tweens, object, {2, 0, 0}, 1.0f, 0, 1.0f).SetEase(Ease::Linear);
  tweens.Advance(0.5);
  // A count of 0 taken literally would leave the arc flat at y 0; the y of 1 shows a single hop at
  // its peak.
  EXPECT_TRUE(Near(object.Position(), {1, 1, 0}));
}

TEST_F(TransformTweensTest, StartIsReadAtTheFirstAdvanceNotAtCreation) {
  Transform& object = Make("Mover");
  engine::TweenLocalPosition(tweens, object, {10, 0, 0}, 1.0f).SetEase(Ease::Linear);
  object.SetLocalPosition({6, 0, 0});
  tweens.Advance(0.5);
  // Halfway from 6 to 10; a start taken at creation would have given 5.
  EXPECT_TRUE(Near(object.LocalPosition(), {8, 0, 0}));
}

TEST_F(TransformTweensTest, DeactivatedObjectKeepsTweening) {
  Transform& object = Make("Hidden");
  TweenHandle tween = engine::TweenLocalPosition(tweens, object, {1, 2, 3}, 0.5f);
  // Inactive is not destroyed: tweens stop for a dead target, not for a hidden one.
  object.Owner().SetActive(false);
  tweens.Advance(0.25);
  tweens.Advance(0.25);
  EXPECT_TRUE(tween.IsComplete());
  EXPECT_EQ(object.LocalPosition(), Vec3(1, 2, 3));
}

TEST_F(TransformTweensTest, CompletionCallbackSeesTheEndValue) {
  Transform& object = Make("Mover");
  Vec3 seen(0.0f);
  engine::TweenLocalPosition(tweens, object, {1, 2, 3}, 0.5f).OnComplete([&] {
    seen = object.LocalPosition();
  });
  // One step longer than the duration makes the first write, the end and the callback fall into
  // the same Advance.
  tweens.Advance(1.0);
  EXPECT_EQ(seen, Vec3(1, 2, 3));
}

// A component whose colour a UI tween would drive.
class Tint : public engine::Component {
 public:
  // All four components start at 1, so a fade to {1, 1, 1, 0} changes alpha alone.
  engine::Vec4 color{1.0f};
};

// Through the frame loop, so that destroyed objects are really freed between frames: a tween
// that touched its target after that would be caught by the address sanitizer.
class TweenLivenessTest : public TweenFixture {};

TEST_F(TweenLivenessTest, DestroyedSceneObjectKillsItsTweensSilently) {
  Transform& object = Make("Doomed");
  bool called = false;
  TweenHandle move = engine::TweenPosition(object, {5, 0, 0}, 0.1f).OnComplete([&] { called = true; });
  TweenHandle jump = engine::TweenJump(object, {5, 0, 0}, 1.0f, 2, 0.1f);
  // Destroyed before any frame has run, so the tweens must be dropped without having read a start
  // value.
  engine::Destroy(object.Owner());
  // Three frames make 0.15 s, longer than the 0.1 s tweens: had they lived, they would have
  // completed and called back.
  for (int i = 0; i < 3; ++i) runtime.RunFrame(0.05);
  EXPECT_FALSE(move.IsActive());
  // An ended tween is inactive too, so this check is what separates a kill from a completion.
  EXPECT_FALSE(move.IsComplete());
  EXPECT_FALSE(jump.IsComplete());
  EXPECT_FALSE(called);
  EXPECT_EQ(runtime.Tweens().ActiveCount(), 0u);
}

TEST_F(TweenLivenessTest, DestroyedObjectMidwayIsNotWrittenAgain) {
  Transform& object = Make("Doomed");
  TweenHandle tween = engine::TweenLocalPosition(object, {4, 0, 0}, 1.0f).SetEase(Ease::Linear);
  runtime.RunFrame(0.25);
  EXPECT_TRUE(Near(object.LocalPosition(), {1, 0, 0}));
  engine::Destroy(object.Owner());
  runtime.RunFrame(0.25);  // frees the object after the tweens ran
  // This frame is the one in which a leftover tween would reach for freed memory; the handles can
  // still be asked because they do not need the object.
  runtime.RunFrame(0.25);
  EXPECT_FALSE(tween.IsActive());
  EXPECT_FALSE(tween.IsComplete());
}

TEST_F(TweenLivenessTest, DestroyedComponentKillsItsValueTween) {
  Transform& object = Make("Label");
  Tint* tint = object.Owner().AddComponent<Tint>();
  bool called = false;
  // The lambdas hold a raw pointer to the component, which works because the component is also the
  // tween's owner and its death ends the tween before they run again.
  TweenHandle fade = engine::TweenColor(
                         *tint, [tint] { return tint->color; }, [tint](engine::Vec4 c) { tint->color = c; },
                         engine::Vec4(1, 1, 1, 0), 0.5f)
                         .OnComplete([&] { called = true; });
  runtime.RunFrame(0.25);
  // Loose bounds keep the default ease out of this test; they just show that the fade is under
  // way.
  EXPECT_GT(tint->color.a, 0.0f);
  EXPECT_LT(tint->color.a, 1.0f);
  engine::Destroy(*tint);
  for (int i = 0; i < 3; ++i) runtime.RunFrame(0.25);
  EXPECT_FALSE(fade.IsActive());
  EXPECT_FALSE(called);
  EXPECT_TRUE(object.Owner().IsLive()) << "only the component went";
}

TEST_F(TweenLivenessTest, DisabledComponentKeepsItsValueTween) {
  Transform& object = Make("Label");
  Tint* tint = object.Owner().AddComponent<Tint>();
  TweenHandle fade = engine::TweenColor(
      *tint, [tint] { return tint->color; }, [tint](engine::Vec4 c) { tint->color = c; }, engine::Vec4(0.5f),
      0.5f);
  tint->SetEnabled(false);
  object.Owner().SetActive(false);
  runtime.RunFrame(0.25);
  runtime.RunFrame(0.25);
  EXPECT_TRUE(fade.IsComplete());
  EXPECT_EQ(tint->color, engine::Vec4(0.5f));
}

TEST_F(TweenLivenessTest, ShortcutsUseTheCurrentRuntimesManager) {
  Transform& object = Make("Mover");
  TweenHandle tween = engine::TweenScale(object, 3.0f, 0.5f);
  // Looking at both managers shows which one took the tween.
  EXPECT_EQ(runtime.Tweens().ActiveCount(), 1u);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
  runtime.RunFrame(0.5);
  EXPECT_TRUE(tween.IsComplete());
  EXPECT_EQ(object.LocalScale(), Vec3(3.0f));
}

TEST_F(TweenLivenessTest, TimeScaleSlowsRuntimeTweens) {
  Transform& object = Make("Mover");
  runtime.Settings().timeScale = 0.5;
  engine::TweenLocalPositionX(object, 4.0f, 1.0f).SetEase(Ease::Linear);
  runtime.RunFrame(1.0);
  // One second of frame time at scale 0.5 is half a second for the tween, so it covers half of the
  // 4 units.
  EXPECT_FLOAT_EQ(object.LocalPosition().x, 2.0f);
}

TEST(TweenShortcutsTest, WithoutARuntimeNothingIsMadeAndTheErrorSaysWhy) {
  // No fixture is used because its runtime would be the current one; if another were still alive,
  // the rest would prove nothing, so the test stops here.
  ASSERT_FALSE(engine::Runtime::HasCurrent());
  class Owner : public engine::Object {
  } owner;
  // Must exist before the call below for the error to be recorded.
  engine::LogRecorder log;
  float value = 0.0f;
  TweenHandle tween = engine::TweenFloat(
      owner, [&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f);
  EXPECT_FALSE(tween.IsActive());
  EXPECT_TRUE(
      log.Contains(engine::LogLevel::Error, "TweenFloat: no tween made, there is no current runtime"));
}

}  // namespace
