/*
 * Checks the easing curves computed by `Evaluate`, both by properties they share and by single
 * values worked out by hand. One parameterized suite runs every listed ease through its ends, and
 * another compares points from a table. The last two tests walk along the curves in steps of 0.01,
 * with OutBack handled apart because it passes 1 on its way.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/tween/Ease.h"

namespace {

using engine::Ease;
using engine::Evaluate;

// Feeds both the tests of the ends and the range test; an ease left out here is skipped by both
// without any failure.
constexpr Ease kAllEases[] = {Ease::Linear,  Ease::InQuad,    Ease::OutQuad,    Ease::InOutQuad,
                              Ease::InCubic, Ease::OutCubic,  Ease::InOutCubic, Ease::InSine,
                              Ease::OutSine, Ease::InOutSine, Ease::OutBack};

class EaseEnds : public ::testing::TestWithParam<Ease> {};

TEST_P(EaseEnds, StartAndEndAreExact) {
  const Ease ease = GetParam();
  // Compared without tolerance: a result such as 0.9999999 at the end would fail.
  EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f);
  EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f);
}

TEST_P(EaseEnds, OutOfRangeAndNaNClampToTheEnds) {
  const Ease ease = GetParam();
  EXPECT_EQ(Evaluate(ease, -0.5f), 0.0f);
  EXPECT_EQ(Evaluate(ease, 1.5f), 1.0f);
  // NaN compares false with everything, so a clamp made of plain `<` and `>` checks would let it
  // through.
  EXPECT_EQ(Evaluate(ease, std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

TEST_P(EaseEnds, ContinuousNearTheEnds) {
  // A curve with a jump at an end would make tweens snap on their first or last frame.
  const Ease ease = GetParam();
  // The tolerance leaves room for steep curves: OutBack starts with a slope of about 4.7, so it is
  // near 0.00047 here.
  EXPECT_NEAR(Evaluate(ease, 1e-4f), 0.0f, 1e-3f);
  EXPECT_NEAR(Evaluate(ease, 1.0f - 1e-4f), 1.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(AllEases, EaseEnds, ::testing::ValuesIn(kAllEases),
                         [](const auto& info) { return std::string(engine::EaseName(info.param)); });

struct Midpoint {
  Ease ease;
  // Not only 0.5: the in-out curves are also sampled at 0.25 and 0.75, once in each half.
  float t;
  float expected;
};

class EaseMidpoints : public ::testing::TestWithParam<Midpoint> {};

TEST_P(EaseMidpoints, MatchTheCurve) {
  const Midpoint& m = GetParam();
  EXPECT_NEAR(Evaluate(m.ease, m.t), m.expected, 1e-5f) << engine::EaseName(m.ease) << " at " << m.t;
}

// Worked values: OutQuad at 0.25 is 1 - 0.75² = 0.4375, and InOutCubic at 0.75 is 1 - 4·0.25³ =
// 0.9375.
INSTANTIATE_TEST_SUITE_P(
    Table, EaseMidpoints,
    ::testing::Values(Midpoint{Ease::Linear, 0.3f, 0.3f}, Midpoint{Ease::InQuad, 0.5f, 0.25f},
                      Midpoint{Ease::OutQuad, 0.5f, 0.75f}, Midpoint{Ease::OutQuad, 0.25f, 0.4375f},
                      Midpoint{Ease::InOutQuad, 0.25f, 0.125f}, Midpoint{Ease::InOutQuad, 0.5f, 0.5f},
                      Midpoint{Ease::InOutQuad, 0.75f, 0.875f}, Midpoint{Ease::InCubic, 0.5f, 0.125f},
                      Midpoint{Ease::OutCubic, 0.5f, 0.875f}, Midpoint{Ease::InOutCubic, 0.25f, 0.0625f},
                      Midpoint{Ease::InOutCubic, 0.75f, 0.9375f},
                      Midpoint{Ease::InSine, 0.5f, 1.0f - std::sqrt(0.5f)},
                      Midpoint{Ease::OutSine, 0.5f, std::sqrt(0.5f)}, Midpoint{Ease::InOutSine, 0.5f, 0.5f},
                      Midpoint{Ease::InOutSine, 0.25f, 0.5f * (1.0f - std::sqrt(0.5f))},
                      // 1 + 2.70158·(−0.5)³ + 1.70158·(−0.5)²
                      Midpoint{Ease::OutBack, 0.5f, 1.0876975f}));

TEST(Ease, AllButOutBackStayWithinRangeAndNeverGoBack) {
  for (Ease ease : kAllEases) {
    // OutBack rises above 1 and comes back down, which breaks both checks below.
    if (ease == Ease::OutBack) continue;
    // Starting from 0 makes the first step also check that the curve does not dip below its start.
    float previous = 0.0f;
    for (int i = 1; i <= 100; ++i) {
      const float value = Evaluate(ease, static_cast<float>(i) / 100.0f);
      EXPECT_GE(value, previous) << engine::EaseName(ease) << " at step " << i;
      EXPECT_LE(value, 1.0f) << engine::EaseName(ease) << " at step " << i;
      previous = value;
    }
  }
}

TEST(Ease, OutBackOvershootsThenSettles) {
  float peak = 0.0f;
  for (int i = 1; i < 100; ++i) peak = std::fmax(peak, Evaluate(Ease::OutBack, i / 100.0f));
  // By the OutBack formula in the table above, the peak is about 1.1, near t = 0.58, in the middle
  // of these bounds.
  EXPECT_GT(peak, 1.05f);
  EXPECT_LT(peak, 1.15f);
}

}  // namespace
