/*
 * Tests the leader: steering and forward motion, members joining its column, knock-back from
 * blocks and the end of the stage. Swipes become a sideways step that is applied in physics steps
 * while the leader runs, and contacts reach it as records on its members' gun colliders. The
 * leader stands still until a first swipe, so tests that need motion call SetSwipe, with zero for
 * straight ahead. Knock-back and game-over tests first go through the merge, which leaves the
 * surviving members attached to the leader.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "SquadFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/WorldText.h"

namespace squadtest {
namespace {

class PlayerTest : public SquadFixture {
 protected:
  // The leader, its first member A at the origin, and whatever else is given.
  void BuildSquad(const std::string& more = "") {
    Build(StageJson() + "," + MemberJson({"A", {}, 1, true}) + (more.empty() ? "" : "," + more));
    Step();
  }
  std::string RunPowerText() { return Get<engine::WorldText>("Player/RunPower").Text(); }
};

TEST_F(PlayerTest, StartsIdleWithTheFirstMemberAsEntryZero) {
  BuildSquad();
  EXPECT_EQ(Leader().GetState(), Player::State::Idle);
  ASSERT_EQ(Leader().GetFriendNum(), 1);
  EXPECT_EQ(Leader().FriendList()[0].Get(), &Object("A"));
  EXPECT_EQ(Leader().TotalPower(), 12);
}

TEST_F(PlayerTest, SwipeDistanceBecomesAClampedSidewaysStepPerPhysicsStep) {
  BuildSquad();
  Leader().GameStart();
  struct Case {
    float swipe;
    float step;
  };
  // Positive swipes are the finger moving left, which steers towards −x.
  const std::vector<Case> cases = {
      {40.0f, -1.0f}, {-10.0f, 0.3f}, {0.0f, 0.0f}, {-100.0f, 1.0f}, {20.0f, -0.6f}};
  for (const Case& c : cases) {
    // Back to the origin for each row, so the position after one step equals the step itself and
    // the slide limits stay out of reach.
    Leader().GetTransform().SetPosition(engine::Vec3(0.0f));
    Leader().SetSwipe(c.swipe);
    EXPECT_FLOAT_EQ(Leader().MoveDelta().x, c.step) << "swipe " << c.swipe;
    EXPECT_FLOAT_EQ(Leader().MoveDelta().z, 0.1f);
    Step();
    EXPECT_FLOAT_EQ(Leader().GetPosition().x, c.step) << "swipe " << c.swipe;
    EXPECT_FLOAT_EQ(Leader().GetPosition().z, 0.1f) << "swipe " << c.swipe;
  }
}

TEST_F(PlayerTest, OutsideTheRunASwipeGivesOnlyTheForwardStepAndNothingMoves) {
  BuildSquad();
  Leader().SetSwipe(40.0f);
  // MoveDelta still reports the forward step while idle. It is the state that keeps the leader
  // from applying it.
  EXPECT_EQ(Leader().MoveDelta(), engine::Vec3(0.0f, 0.0f, 0.1f));
  Step(5);
  EXPECT_EQ(Leader().GetPosition(), engine::Vec3(0.0f));
}

TEST_F(PlayerTest, BetweenGameStartAndTheFirstSwipeTheLeaderStandsStill) {
  BuildSquad();
  Leader().GameStart();
  EXPECT_EQ(Leader().GetState(), Player::State::Run);
  // No time has passed since GameStart, so the first total is written directly and not counted up
  // as later ones are.
  EXPECT_EQ(RunPowerText(), "12") << "the total is shown at once";
  EXPECT_TRUE(Object("Player/RunPower").ActiveSelf());
  Step(5);
  EXPECT_EQ(Leader().GetPosition(), engine::Vec3(0.0f));
}

TEST_F(PlayerTest, SlideLimitsHoldXWhileZKeepsAdvancing) {
  BuildSquad();
  // One full step of 1 from here would reach 4.4, so the limit of 3.5 already applies in the first
  // step.
  Leader().GetTransform().SetPosition(engine::Vec3(3.4f, 0.0f, 0.0f));
  Leader().GameStart();
  for (int i = 1; i <= 3; ++i) {
    Leader().SetSwipe(-100.0f);
    Step();
    EXPECT_FLOAT_EQ(Leader().GetPosition().x, 3.5f);
    EXPECT_FLOAT_EQ(Leader().GetPosition().z, 0.1f * static_cast<float>(i));
  }
  // From 3.5 seven steps of −1 reach −3.5, and the other three push against the left limit.
  for (int i = 0; i < 10; ++i) {
    Leader().SetSwipe(100.0f);
    Step();
  }
  EXPECT_FLOAT_EQ(Leader().GetPosition().x, -3.5f);
}

TEST_F(PlayerTest, JoiningMembersStandInAColumnInFrontOfTheLeader) {
  BuildSquad(MemberJson({"B", {1.5f, 0.2f, 9.0f}}) + "," + MemberJson({"C", {-2.0f, 0.0f, 12.0f}}) + "," +
             MemberJson({"D", {0.7f, 0.0f, 20.0f}}));
  Leader().GetTransform().SetPosition(engine::Vec3(0.0f, 0.0f, 4.0f));
  StartWith({"B", "C"});
  // A joining member is placed at the leader's z plus its index in the list, here 4 + 1 and 4 + 2,
  // and keeps its own x and y. Sideways it is not snapped into line.
  EXPECT_EQ(Member("B").GetPosition(), engine::Vec3(1.5f, 0.2f, 5.0f));
  EXPECT_EQ(Member("C").GetPosition(), engine::Vec3(-2.0f, 0.0f, 6.0f));
  Member("D").RunStart();
  EXPECT_EQ(Member("D").GetPosition(), engine::Vec3(0.7f, 0.0f, 7.0f)) << "fourth member at leader z + 3";
  EXPECT_EQ(Member("A").GetPosition(), engine::Vec3(0.0f)) << "entry 0 is not moved";
  ASSERT_EQ(Leader().GetFriendNum(), 4);
  EXPECT_EQ(Leader().FriendList()[3].Get(), &Object("D"));
  // A is there from the start and is not counted as collected.
  EXPECT_EQ(StageStats::Current().membersCollected, 3);
  EXPECT_TRUE(sound->IsExistSE("gun_rifle_sniper_dry_fire_01"));
  Seconds(0.2);
  EXPECT_EQ(RunPowerText(), "48") << "counted up to the new total";
}

TEST_F(PlayerTest, IdleMemberTouchedByTheRunningSquadJoinsOnItsNextStep) {
  BuildSquad(MemberJson({"B", {0.0f, 0.0f, 3.0f}}));
  Leader().GameStart();
  bool joined = false;
  for (int i = 0; i < 60 && !joined; ++i) {
    Leader().SetSwipe(0.0f);
    // Read before the step, so in the round where B joins it shows what the previous step had
    // recorded.
    const bool touched = ColliderOf("B", 1).PlayerHit();
    Step();
    joined = Member("B").GetState() == Friend::State::Run;
    if (joined) {
      EXPECT_TRUE(touched) << "the touch is recorded in one step and acted on in the next";
    }
  }
  ASSERT_TRUE(joined);
  EXPECT_EQ(Leader().GetFriendNum(), 2);
  EXPECT_EQ(Member("A").GetState(), Friend::State::Run) << "a running member ignores touches";
  // The tolerance covers one forward step of 0.1 plus rounding, as B and the leader may differ by
  // a step's advance at the moment of joining.
  EXPECT_NEAR(Member("B").GetPosition().z, Leader().GetPosition().z + 1.0f, 0.11f);
  EXPECT_EQ(StageStats::Current().membersCollected, 1);
  Seconds(0.2);
  EXPECT_EQ(RunPowerText(), "24");
}

TEST_F(PlayerTest, IdleMemberTouchedBeforeTheRunStaysIdleAndTheTouchIsForgotten) {
  BuildSquad(MemberJson({"B", {0.0f, 0.0f, 0.5f}}));  // overlaps A from the start
  Step(3);
  EXPECT_EQ(Member("B").GetState(), Friend::State::Idle);
  // The touch has to be dropped while the leader is not running. If it were kept, B would join as
  // soon as the run begins, although it was touched too early.
  EXPECT_EQ(ColliderOf("B", 1).GetState(), FriendCollider::State::Idle);
  Leader().GameStart();
  for (int i = 0; i < 20; ++i) {
    Leader().SetSwipe(0.0f);
    Step();
  }
  EXPECT_EQ(Member("B").GetState(), Friend::State::Idle);
  EXPECT_EQ(Leader().GetFriendNum(), 1);
}

TEST_F(PlayerTest, KnockBackJumpsThreeUnitsBackInAThirdOfASecondThenRunsOn) {
  BuildSquad();
  StartWith({});
  ASSERT_TRUE(MergeToShooting());
  // A straight swipe is needed before the leader moves, and the last check relies on it still
  // running on after the landing.
  Leader().SetSwipe(0.0f);
  Step(3);
  const engine::Vec3 start = Leader().GetPosition();
  Leader().KnockBack();
  EXPECT_EQ(Leader().GetState(), Player::State::Idle);
  Leader().KnockBack();  // a second contact in the same moment adds no second jump
  // Close to the middle of the jump of about 0.33 s, where the height is near its greatest.
  Seconds(0.15);
  EXPECT_GT(Leader().GetPosition().y, start.y + 0.5f) << "in the air";
  EXPECT_EQ(Leader().GetState(), Player::State::Idle);
  const double before = runtime.Clock().time;
  ASSERT_TRUE(RunUntil([this] { return Leader().GetState() == Player::State::ShootingRun; }, 1.0));
  // About 0.33 − 0.15 = 0.18 s of the jump is left, which lies within 0.15 ± 0.04.
  EXPECT_NEAR(runtime.Clock().time - before, 0.15, 0.04);
  // Exactly 3 back shows that the second call was ignored; two jumps would have ended at 6.
  EXPECT_FLOAT_EQ(Leader().GetPosition().z, start.z - 3.0f);
  EXPECT_FLOAT_EQ(Leader().GetPosition().y, start.y);
  EXPECT_FLOAT_EQ(Member("Player/A").GetPosition().z, start.z - 3.0f) << "the attached member moves with it";
  Step();
  EXPECT_FLOAT_EQ(Leader().GetPosition().z, start.z - 3.0f + 0.1f) << "running again";
}

TEST_F(PlayerTest, EnemyBlockInThePathKnocksBackOncePerContact) {
  BuildSquad(BlockJson("Block", {0.0f, 0.0f, 500.0f}, 100000, false));
  StartWith({});
  ASSERT_TRUE(MergeToShooting());
  // A stands at local (1, 0.5, 0): put the block just ahead of it.
  Object("Block").GetTransform().SetPosition(Member("Player/A").GetPosition() +
                                             engine::Vec3(0.0f, 0.0f, 2.0f));
  int knockBacks = 0;
  Player::State last = Leader().GetState();
  for (int i = 0; i < 30; ++i) {
    Leader().SetSwipe(0.0f);
    Step();
    // Counts the change from running to idle, not the idle steps, because one jump spans about 17
    // of them. The steps left over advance the leader by at most about 1.3, less than the 3 it was
    // thrown back, so no second contact is due.
    if (last == Player::State::ShootingRun && Leader().GetState() == Player::State::Idle) ++knockBacks;
    last = Leader().GetState();
  }
  EXPECT_EQ(knockBacks, 1);
  EXPECT_EQ(ColliderOf("Player/A", 1).GetState(), FriendCollider::State::Idle) << "the contact is cleared";
  EXPECT_EQ(Leader().GetState(), Player::State::ShootingRun);
}

TEST_F(PlayerTest, GameOverStopsMembersAtOnceAndShowsTheEndHalfASecondLater) {
  BuildSquad(MemberJson({"B", {0, 0, 30}}) + "," + MemberJson({"C", {0, 0, 31}}) + "," +
             MemberJson({"D", {0, 0, 32}}));
  StartWith({"B", "C", "D"});
  ASSERT_TRUE(MergeToShooting());
  ASSERT_EQ(Leader().GetFriendNum(), 4);
  // Makes sure GameOver runs with dead entries in the list, since four level 1 members have become
  // one.
  ASSERT_FALSE(Leader().FriendList()[1]) << "absorbed entries stay as dead handles";
  Leader().SetSwipe(-40.0f);
  // Thirty steps are 0.6 s, enough for a first shot at this interval.
  Step(30);  // level 3 fires every 0.5 s
  ASSERT_FALSE(engine::FindObjectsOfType<Bullet>().empty()) << "D is shooting";

  Leader().GameOver();
  EXPECT_EQ(Leader().GetState(), Player::State::GameOver);
  EXPECT_EQ(Member("Player/D").GetState(), Friend::State::Wait);
  EXPECT_TRUE(StageStats::Current().goalReached);
  const engine::Vec3 stopped = Leader().GetPosition();
  // 0.45 s and then 0.55 s after the end lie on either side of the half second, so the view may
  // come neither early nor late.
  Seconds(0.45);
  EXPECT_FALSE(Object("GameOverView").ActiveSelf());
  Seconds(0.1);
  EXPECT_TRUE(Object("GameOverView").ActiveSelf());
  EXPECT_EQ(Leader().GetPosition(), stopped) << "nothing moves";
  // 0.8 s is longer than D's interval of 0.5 s, so a member still shooting would have fired again
  // by now.
  Step(40);
  EXPECT_TRUE(engine::FindObjectsOfType<Bullet>().empty()) << "no shots after the end";
}

// Of two contacts recorded in the same step only the last is acted on.
struct ContactOrder {
  const char* first;
  const char* last;
  Player::State expected;
};

class LastContactTest : public PlayerTest, public ::testing::WithParamInterface<ContactOrder> {};

TEST_P(LastContactTest, OnlyTheContactRecordedLastCounts) {
  BuildSquad(BlockJson("Block", {0.0f, 0.0f, 500.0f}, 100000, false) + "," +
             BlockJson("Goal", {0.0f, 0.0f, 510.0f}, 100000, true));
  StartWith({});
  ASSERT_TRUE(MergeToShooting());
  FriendCollider& collider = ColliderOf("Player/A", 1);
  // Both calls come before the step, so the second record replaces the first before the leader
  // reads it. Calling the handler directly fixes the order, which real overlaps would leave to the
  // physics.
  collider.OnTriggerEnter(Get<engine::BoxCollider>(GetParam().first));
  collider.OnTriggerEnter(Get<engine::BoxCollider>(GetParam().last));
  Step();
  EXPECT_EQ(Leader().GetState(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Orders, LastContactTest,
                         ::testing::Values(ContactOrder{"Block", "Goal", Player::State::GameOver},
                                           ContactOrder{"Goal", "Block", Player::State::Idle}));

}  // namespace
}  // namespace squadtest
