/*
 * Feeds hand-built squad and stage snapshots to ChooseTargetX and compares the sideways position
 * it picks, then checks FingerPixelsTowards, which turns a sideways gap into finger movement in
 * pixels. The table rows build their squads with Running and Shooting, so a row spells out little
 * beyond the positions that decide it.
 */
#include <gtest/gtest.h>

#include "app/SteeringPlan.h"

namespace app {
namespace {

using Kind = StageThing::Kind;

SquadView Running(float x, float frontZ) {
  SquadView view;
  view.leaderX = x;
  view.frontZ = frontZ;
  return view;
}

struct TargetCase {
  // Streamed when the row fails, because the generated test names carry only an index.
  const char* name;
  SquadView squad;
  std::vector<StageThing> things;
  float expected;
};

class ChooseTarget : public testing::TestWithParam<TargetCase> {};

TEST_P(ChooseTarget, PicksTheRightSideways) {
  const TargetCase& c = GetParam();
  EXPECT_NEAR(ChooseTargetX(c.squad, c.things), c.expected, 1e-4f) << c.name;
}

SquadView Shooting(float x, int members) {
  SquadView view = Running(x, 50.0f);
  view.shooting = true;
  // The offset is 2 minus the member count: 3 members give -1, so a block at 1 needs the leader at
  // 1 - (-1) = 2.
  view.aimOffset = 2.0f - static_cast<float>(members);
  return view;
}

// A bad gate in the way is passed 2.2 from its centre: 0 + 2.2 on the leader's side, but 3 - 2.2 =
// 0.8 beside the wall, because 3 + 2.2 = 5.2 would exceed the 3.5 bound.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChooseTarget,
    testing::Values(
        TargetCase{"nothing ahead: straight on", Running(1.0f, 10.0f), {}, 1.0f},
        TargetCase{"idle member ahead", Running(0.0f, 10.0f), {{Kind::IdleMember, 2.0f, 15.0f}}, 2.0f},
        TargetCase{"the nearer of two wins",
                   Running(0.0f, 10.0f),
                   {{Kind::IdleMember, 2.0f, 20.0f}, {Kind::GoodGate, -1.5f, 14.0f}},
                   -1.5f},
        TargetCase{"behind the squad is ignored", Running(0.0f, 10.0f), {{Kind::IdleMember, 3.0f, 5.0f}}, 0.0f},
        TargetCase{"beyond the look-ahead is ignored", Running(0.0f, 10.0f), {{Kind::IdleMember, 3.0f, 40.0f}}, 0.0f},
        TargetCase{"a bad gate in the way is passed on the nearer side",
                   Running(1.0f, 10.0f),
                   {{Kind::BadGate, 0.0f, 14.0f, 1.0f}},
                   2.2f},
        TargetCase{"a bad gate next to the wall is passed on the open side",
                   Running(3.0f, 10.0f),
                   {{Kind::BadGate, 3.0f, 14.0f, 1.0f}},
                   0.8f},
        TargetCase{"a bad gate off the path changes nothing",
                   Running(-2.0f, 10.0f),
                   {{Kind::BadGate, 2.0f, 14.0f, 1.0f}},
                   -2.0f},
        TargetCase{"wanted things beyond the wall are clamped", Running(0.0f, 10.0f), {{Kind::GoodGate, 6.0f, 12.0f}}, 3.5f},
        TargetCase{"shooting aims the row's middle at the block",
                   Shooting(0.0f, 3),
                   {{Kind::Block, 1.0f, 60.0f}, {Kind::IdleMember, -3.0f, 55.0f}},
                   2.0f},
        TargetCase{"shooting ignores gates' sign", Shooting(0.0f, 1), {{Kind::BadGate, 0.0f, 52.0f, 1.0f}}, 0.0f}),
    [](const testing::TestParamInfo<TargetCase>& info) { return "case" + std::to_string(info.index); });

TEST(FingerPixels, ClosesAShareOfTheGapAndIsBounded) {
  // A gap of 1 closes by a quarter per step: 0.25 units, at 0.03 units per pixel.
  EXPECT_NEAR(FingerPixelsTowards(0.0f, 1.0f), 0.25f / 0.03f, 1e-3f);
  EXPECT_NEAR(FingerPixelsTowards(1.0f, 0.0f), -0.25f / 0.03f, 1e-3f);
  // A quarter of the gap of 6 would be 1.5 units, so the step is cut to 0.6, which is 20 pixels.
  EXPECT_NEAR(FingerPixelsTowards(-3.0f, 3.0f), 0.6f / 0.03f, 1e-3f);
  EXPECT_EQ(FingerPixelsTowards(2.0f, 2.0f), 0.0f);
}

}  // namespace
}  // namespace app
