/*
 * Tests a single squad member: its power and shot interval by level, its gun children, its
 * reaction to a level-up gate and its place in the running column. A record made on the active
 * gun's collider is acted on in the member's next physics step, so those tests record, step and
 * then look. Interval tests call the member directly, while the column tests need the leader
 * started and swiped first. The parameterized suite at the end counts physics steps between shots.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "SquadFixture.h"
#include "engine/render/ParticleSystem.h"

namespace squadtest {
namespace {

class FriendTest : public SquadFixture {};

TEST_F(FriendTest, PowerTableForLevelsOneToTenInSinglePrecision) {
  const std::vector<int> gunPower = {12, 36, 83, 174, 353, 699, 1369, 2664, 5164, 10000};
  std::string objects;
  for (int level = 1; level <= 10; ++level) {
    if (level > 1) objects += ",";
    // The last value is the number of gun children. Zero is enough here because power depends on
    // the level alone and no step is run.
    objects += MemberJson({"M" + std::to_string(level), {}, level, false, 0});
  }
  Build(objects);
  for (int level = 1; level <= 10; ++level) {
    const Friend& member = Member("M" + std::to_string(level));
    EXPECT_EQ(member.GunPower(), gunPower[level - 1]) << "level " << level;
    EXPECT_FLOAT_EQ(member.BulletPower(), 1.8f + static_cast<float>(level)) << "level " << level;
    // Bullet damage is the power cut to a whole number, not rounded: level 1 gives 2.8 and so 2,
    // level 10 gives 11.8 and so 11.
    EXPECT_EQ(static_cast<int>(member.BulletPower()), level + 1) << "bullet damage at level " << level;
  }
}

TEST_F(FriendTest, FirstMemberRunsFromTheStartAndOthersStandIdleWithTheirLevelsGun) {
  Build(StageJson() + "," + MemberJson({"A", {}, 1, true}) + "," + MemberJson({"B", {0, 0, 30}, 3}));
  Step();
  EXPECT_EQ(Member("A").GetState(), Friend::State::Run);
  EXPECT_EQ(Member("B").GetState(), Friend::State::Idle);
  EXPECT_EQ(Member("B").ActiveGun(), &Object("B/Lv3"));
  for (int level = 1; level <= 5; ++level) {
    EXPECT_EQ(Object("B/Lv" + std::to_string(level)).ActiveSelf(), level == 3) << "Lv" << level;
  }
  EXPECT_TRUE(Object("B/MagicBuffBlue").ActiveSelf());
}

TEST_F(FriendTest, LevelUpShortensTheIntervalByTheNewLevelDownToTheFloor) {
  Build(MemberJson({"A", {}, 1}) + "," + MemberJson({"Nine", {0, 0, 30}, 9, false, 10}));
  Step();
  Friend& member = Member("A");
  EXPECT_FLOAT_EQ(member.ShootSpeed(), 1.0f);
  // Each level-up takes off 0.1 s times the new level: 1.0 − 0.2 = 0.8, 0.8 − 0.3 = 0.5, 0.5 − 0.4
  // = 0.1. Reaching level 5 would give −0.4, so the floor of 0.1 holds.
  const std::vector<float> intervals = {0.8f, 0.5f, 0.1f, 0.1f};
  for (std::size_t i = 0; i < intervals.size(); ++i) {
    member.LevelUp();
    EXPECT_EQ(member.Level(), static_cast<int>(i) + 2);
    EXPECT_FLOAT_EQ(member.ShootSpeed(), intervals[i]) << "at level " << member.Level();
  }

  Friend& nine = Member("Nine");
  // Puts the interval on the floor before the level-up, so the step to level 10 has nothing left
  // to shorten.
  nine.AddFireRate(100);
  ASSERT_FLOAT_EQ(nine.ShootSpeed(), 0.1f);
  nine.LevelUp();
  EXPECT_EQ(nine.Level(), 10);
  EXPECT_FLOAT_EQ(nine.ShootSpeed(), 0.1f);
}

TEST_F(FriendTest, FireRateLengthensWithoutLimitButNeverShortensBelowTheFloor) {
  Build(MemberJson({"A", {}, 1}));
  Friend& member = Member("A");
  // One point of fire rate is worth 0.05 s. Ten points less give 1.0 + 0.5 = 1.5, four more give
  // 1.5 − 0.2 = 1.3, and forty more would give −0.7, which the floor turns into 0.1.
  member.AddFireRate(-10);
  EXPECT_FLOAT_EQ(member.ShootSpeed(), 1.5f);
  member.AddFireRate(4);
  EXPECT_FLOAT_EQ(member.ShootSpeed(), 1.3f);
  member.AddFireRate(40);
  EXPECT_FLOAT_EQ(member.ShootSpeed(), 0.1f);
}

TEST_F(FriendTest, LevelUpSwitchesTheGunChildReplaysTheEffectAndPlaysTheSound) {
  Build(MemberJson({"A", {}, 1}));
  Step();
  Friend& member = Member("A");
  auto& effect = Get<engine::ParticleSystem>("A/MagicBuffBlue");
  // Effect and sound are both checked as absent first, so the later checks prove that LevelUp
  // started them.
  EXPECT_FALSE(effect.IsPlaying());
  EXPECT_FALSE(sound->IsExistSE("gun_rifle_sniper_cock_02"));

  member.LevelUp();
  EXPECT_EQ(member.ActiveGun(), &Object("A/Lv2"));
  EXPECT_FALSE(Object("A/Lv1").ActiveSelf());
  EXPECT_TRUE(Object("A/Lv2").ActiveSelf());
  EXPECT_FALSE(Object("A/Lv3").ActiveSelf());
  EXPECT_TRUE(Object("A/MagicBuffBlue").ActiveSelf());
  EXPECT_TRUE(effect.IsPlaying());
  EXPECT_TRUE(sound->IsExistSE("gun_rifle_sniper_cock_02"));

  member.LevelUp();
  EXPECT_EQ(member.ActiveGun(), &Object("A/Lv3"));
  EXPECT_FALSE(Object("A/Lv2").ActiveSelf());
}

TEST_F(FriendTest, LevelUpGateRecordLevelsUpOnceInTheNextStepAndTheNewGunIsRead) {
  Build(StageJson() + "," + MemberJson({"A", {}, 1, true}));
  Step();
  Leader().GameStart();
  ColliderOf("A", 1).Evolution();
  EXPECT_EQ(Member("A").Level(), 1) << "acted on in the member's next physics step";
  Step();
  EXPECT_EQ(Member("A").Level(), 2);
  EXPECT_EQ(Member("A").ActiveGun(), &Object("A/Lv2"));
  // The member now reads the Lv2 collider, which must start out Idle. A record still waiting there
  // would raise the level again during the ten steps below.
  EXPECT_EQ(ColliderOf("A", 2).GetState(), FriendCollider::State::Idle);
  Step(10);
  EXPECT_EQ(Member("A").Level(), 2);
}

TEST_F(FriendTest, MissingNextGunHidesEveryGunAndDoesNotLevelUpAgainAndAgain) {
  // The final 1 gives the member just its Lv1 gun, so the level-up to 2 finds no child to switch
  // to.
  Build(StageJson() + "," + MemberJson({"A", {}, 1, true, 1}));
  Step();
  Leader().GameStart();
  ColliderOf("A", 1).Evolution();
  engine::LogRecorder recorder;
  Step();
  EXPECT_EQ(Member("A").Level(), 2);
  EXPECT_THAT(recorder.Texts(engine::LogLevel::Error),
              ::testing::ElementsAre("[Friend] A: no gun child \"Lv2\"; every gun is hidden"));
  EXPECT_FALSE(Object("A/Lv1").ActiveSelf());
  EXPECT_EQ(Member("A").ActiveGun(), &Object("A/Lv1")) << "the previous gun stays the active one";
  // The collider that was read before is still the one being read, so the gate record must have
  // been used up or the level would climb with each step.
  Step(10);
  EXPECT_EQ(Member("A").Level(), 2);
}

TEST_F(FriendTest, ColumnFollowsTheLeadersSidewaysStepWithADampedLag) {
  Build(StageJson() + "," + MemberJson({"A", {}, 1, true}) + "," + MemberJson({"B", {0, 0, 30}}));
  Step();
  StartWith({"B"});
  ASSERT_FLOAT_EQ(Member("B").GetPosition().z, 1.0f);
  // The leader moves first, then A, then B, each reading the new x of the one ahead within the
  // same step. That is why B has already moved by 0.027 after one step.
  Leader().SetSwipe(-10.0f);  // x step +0.3 per physics step
  Step();
  EXPECT_FLOAT_EQ(Leader().GetPosition().x, 0.3f);
  EXPECT_FLOAT_EQ(Member("A").GetPosition().x, 0.09f);   // 0.3 × (0 + 0.3 − 0)
  EXPECT_FLOAT_EQ(Member("B").GetPosition().x, 0.027f);  // 0.3 × (0 + 0.09 − 0)
  EXPECT_FLOAT_EQ(Member("A").GetPosition().z, 0.1f);
  EXPECT_FLOAT_EQ(Member("B").GetPosition().z, 1.1f);
  // The leader needs 12 steps of 0.3 to reach the limit, 3.6 being cut to 3.5. The remaining steps
  // let the lag die out, and the upper bound on B shows that it does not overshoot.
  for (int i = 0; i < 80; ++i) {
    Leader().SetSwipe(-10.0f);
    Step();
  }
  EXPECT_FLOAT_EQ(Leader().GetPosition().x, 3.5f) << "held at the right slide limit";
  EXPECT_NEAR(Member("A").GetPosition().x, 3.5f, 1e-3f);
  EXPECT_NEAR(Member("B").GetPosition().x, 3.5f, 1e-3f);
  EXPECT_LE(Member("B").GetPosition().x, 3.5f);
  EXPECT_NEAR(Member("B").GetPosition().z - Leader().GetPosition().z, 1.0f, 1e-4f) << "same forward speed";
}

TEST_F(FriendTest, ForwardForReadyMergeMovesInWorldUnitsUnderAnOffsetMap) {
  Build(R"({"name": "Map", "position": [0, 0, 10], "children": [)" + MemberJson({"A", {0, 0, 2}}, "Map") +
        "]}");
  Friend& member = Get<Friend>("Map/A");
  ASSERT_FLOAT_EQ(member.GetPosition().z, 12.0f);
  // World z goes from 12 to 13. Writing the target 13 as a local position under the map's offset
  // of 10 would land the member at 23.
  member.ForwardForReadyMerge(1.0f, 0.1f);
  Seconds(0.2);
  EXPECT_FLOAT_EQ(member.GetPosition().z, 13.0f);
}

// Shot interval, accumulated per physics step of 0.02 s in single precision; the remainder of
// each interval is dropped.
struct IntervalCase {
  int addRate;
  float interval;
  std::vector<int> shotSteps;
};

class ShotIntervalTest : public SquadFixture, public ::testing::WithParamInterface<IntervalCase> {
 protected:
  // Steps (counted from the call to Shoot) in which a new bullet appeared.
  std::vector<int> ShotSteps(int steps) {
    // Bullets live for several steps, so those already met are remembered and a shot counts in the
    // step where its bullet first appears. Two new bullets in one step would list that step twice.
    std::vector<engine::Ref<Bullet>> seen;
    std::vector<int> shots;
    for (int step = 1; step <= steps; ++step) {
      Step();
      for (Bullet* bullet : engine::FindObjectsOfType<Bullet>()) {
        const engine::Ref<Bullet> ref(bullet);
        bool known = false;
        for (const auto& old : seen) known = known || old == ref;
        if (known) continue;
        seen.push_back(ref);
        shots.push_back(step);
      }
    }
    return shots;
  }
};

TEST_P(ShotIntervalTest, FiresWhenTheAccumulatedTimeReachesTheInterval) {
  Build(StageJson() + "," + MemberJson({"A", {}, 1, true}));
  Step();
  Friend& member = Member("A");
  member.AddFireRate(GetParam().addRate);
  ASSERT_FLOAT_EQ(member.ShootSpeed(), GetParam().interval);
  member.Shoot();
  // Twelve steps make 0.24 s, short of 0.25, so the first shot comes in step 13. The count then
  // restarts from zero, giving 26 and 39; carrying over the spare 0.01 s would bring the second
  // shot forward to step 25.
  EXPECT_EQ(ShotSteps(GetParam().shotSteps.back()), GetParam().shotSteps);
}

INSTANTIATE_TEST_SUITE_P(Intervals, ShotIntervalTest,
                         ::testing::Values(IntervalCase{15, 0.25f, {13, 26, 39}},   // 0.26 s
                                           IntervalCase{100, 0.1f, {6, 12, 18}}));  // 5 × 0.02 < 0.1

}  // namespace
}  // namespace squadtest
