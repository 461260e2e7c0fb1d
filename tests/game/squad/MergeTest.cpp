/*
 * Follows the squad from the merge area to the shooting run. The leader stops the column, members
 * jump one after another onto a row, equal levels merge while the power text counts to the new
 * total, and the survivors are attached to the leader and start shooting. Tests build a squad,
 * start it with StartWith, call InMergeArea and then advance time in frames or until a state is
 * reached. Survivors must be looked up under Player afterwards, since the merge reparents them.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "SquadFixture.h"

namespace squadtest {
namespace {

using ::testing::ElementsAre;

class MergeTest : public SquadFixture {
 protected:
  // The leader with first member A and idle members of the given levels, B, C, ... standing
  // far ahead (they join by RunStart, in order).
  void BuildSquad(int firstLevel, const std::vector<int>& idleLevels, const std::string& more = "") {
    std::string objects = StageJson() + "," + MemberJson({"A", {}, firstLevel, true});
    for (std::size_t i = 0; i < idleLevels.size(); ++i) {
      // Names follow the join order from B on, because A is the first member. The idle ones stand
      // 5 units apart from z 100, out of reach until a test makes them join.
      const std::string name(1, static_cast<char>('B' + i));
      objects += "," + MemberJson({name, {0.0f, 0.0f, 100.0f + 5.0f * static_cast<float>(i)}, idleLevels[i]});
    }
    if (!more.empty()) objects += "," + more;
    Build(objects);
    Step();
  }

  // Runs the merge to its end and returns the numbers the screen power text held for at least
  // six frames, in order: the totals between the count-ups.
  std::vector<std::string> MergeShowingTotals() {
    Leader().InMergeArea();
    std::vector<std::string> settled;
    std::string current = MergeText();
    int held = 0;
    // Ends at the shooting run or after 600 frames, which is 10 s, so a stuck merge fails the
    // check below instead of hanging.
    for (int frame = 0; frame < 600 && Leader().GetState() != Player::State::ShootingRun; ++frame) {
      Seconds(1.0 / 60.0);
      const std::string shown = MergeText();
      held = shown == current ? held + 1 : 0;
      current = shown;
      // Testing for exactly 6 adds a resting number once, however long it stays. Numbers passing
      // by during a count-up change too soon to get this far.
      if (held == 6 && (settled.empty() || settled.back() != shown)) settled.push_back(shown);
    }
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value.
    EXPECT_EQ(Leader().GetState(), Player::State::ShootingRun);
    return settled;
  }

  // Looks both among the scene roots and under the leader, since a member may be in either place
  // depending on how far the merge has come. An object that is still listed but no longer live
  // counts as gone.
  bool Alive(const std::string& name) {
    for (const auto& root : runtime.ActiveScene()->RootObjects()) {
      if (root->IsLive() && root->Name() == name) return true;
    }
    for (const auto& child : Object("Player").Children()) {
      if (child->IsLive() && child->Name() == name) return true;
    }
    return false;
  }
  Friend& Shooter(const std::string& name) { return Get<Friend>("Player/" + name); }
};

TEST_F(MergeTest, EnteringTheMergeAreaStopsAndStraightensTheColumn) {
  BuildSquad(1, {1, 1});
  StartWith({"B", "C"});
  Leader().SetSwipe(-20.0f);
  Step(4);
  const float firstX = Member("A").GetPosition().x;
  // Guards the test itself: if the column were already straight, the equal x values checked below
  // would prove nothing. The members line up on A's x, not on the leader's.
  ASSERT_NE(firstX, Member("C").GetPosition().x) << "the column lags behind the leader";
  Leader().InMergeArea();
  EXPECT_EQ(Leader().GetState(), Player::State::MergeReady);
  for (const char* name : {"A", "B", "C"}) {
    EXPECT_EQ(Member(name).GetState(), Friend::State::Wait) << name;
    EXPECT_FLOAT_EQ(Member(name).GetPosition().x, firstX) << name;
  }
  EXPECT_FALSE(Object("Player/Hand").ActiveSelf());
  EXPECT_FALSE(Object("Player/RunPower").ActiveSelf());
  Leader().InMergeArea();  // a second report changes nothing
  EXPECT_EQ(Leader().GetState(), Player::State::MergeReady);
  Seconds(1.0 / 60.0);
  EXPECT_EQ(Leader().GetState(), Player::State::Merge) << "the merge begins on the next frame";
  EXPECT_TRUE(Object("MergePower").ActiveSelf());
  EXPECT_EQ(MergeText(), "36");
}

TEST_F(MergeTest, FourLevelOneMembersBecomeOneLevelThree) {
  BuildSquad(1, {1, 1, 1});  // A, B, C, D
  StartWith({"B", "C", "D"});
  ASSERT_EQ(Leader().TotalPower(), 48);
  // Level 1 is worth 12, level 2 is 36 and level 3 is 83. Four ones make 48, one merged pair gives
  // 36 + 12 + 12 = 60, the second pair gives 36 + 36 = 72, and merging those two gives 83.
  EXPECT_THAT(MergeShowingTotals(), ElementsAre("48", "60", "72", "83"));

  EXPECT_FALSE(Alive("A"));
  EXPECT_FALSE(Alive("B"));
  EXPECT_FALSE(Alive("C"));
  Friend& survivor = Shooter("D");
  EXPECT_EQ(survivor.Level(), 3);
  EXPECT_EQ(survivor.ActiveGun(), &Object("Player/D/Lv3"));
  EXPECT_EQ(survivor.GetState(), Friend::State::Shoot);
  EXPECT_EQ(Leader().TotalPower(), 83);
  EXPECT_EQ(StageStats::Current().merges, 3);

  ASSERT_EQ(Leader().GetFriendNum(), 4) << "absorbed members stay in the list";
  // The merge turns the list around, so the last to join leads it and is the one that absorbs the
  // others.
  EXPECT_EQ(Leader().FriendList()[0].Get(), &Object("Player/D")) << "entry 0 is the member that joined last";
  EXPECT_EQ(Leader().GetPosition(), engine::Vec3(0.0f, 0.0f, 60.0f)) << "carried to ShootingStartArea";
  EXPECT_EQ(survivor.GetTransform().LocalPosition(), engine::Vec3(1.0f, 0.5f, 0.0f));
  EXPECT_FALSE(Object("MergePower").ActiveSelf());
}

TEST_F(MergeTest, TwoLevelOneMembersLandInReverseOrderAndMerge) {
  BuildSquad(1, {1});
  StartWith({"B"});
  Leader().InMergeArea();
  // B, the last to join, leaves first; A follows 0.1 s later one slot further towards −x.
  ASSERT_TRUE(RunUntil([this] { return Member("B").GetState() == Friend::State::MergeJumping; }, 1.0));
  EXPECT_EQ(Member("A").GetState(), Friend::State::Wait);
  ASSERT_TRUE(RunUntil([this] { return Member("A").GetState() == Friend::State::Merge; }, 1.0));
  EXPECT_EQ(Member("B").GetState(), Friend::State::Merge);
  // Slots lie 1.5 apart on the row: B lands at x 2.0 and A at x 0.5.
  EXPECT_EQ(Member("B").GetPosition(), engine::Vec3(2.0f, 0.0f, 42.0f));
  EXPECT_EQ(Member("A").GetPosition(), engine::Vec3(0.5f, 0.0f, 42.0f));

  ASSERT_TRUE(RunUntil([this] { return Leader().GetState() == Player::State::ShootingRun; }, 3.0));
  EXPECT_FALSE(Alive("A"));
  EXPECT_EQ(Shooter("B").Level(), 2);
  EXPECT_EQ(Leader().TotalPower(), 36);
  EXPECT_EQ(MergeText(), "36");
  EXPECT_EQ(Leader().FriendList()[0].Get(), &Object("Player/B"));
}

TEST_F(MergeTest, TwoLevelOneMembersCountFromTwentyFourToThirtySix) {
  BuildSquad(1, {1});
  StartWith({"B"});
  EXPECT_THAT(MergeShowingTotals(), ElementsAre("24", "36"));
}

TEST_F(MergeTest, TakesTheWaitsItIsMadeOf) {
  // Two departures 0.1 s apart, one merge (0.4 s), 0.5 s before the carry, 0.4 s before shooting.
  BuildSquad(1, {1});
  StartWith({"B"});
  Leader().InMergeArea();
  const double begin = runtime.Clock().time;
  ASSERT_TRUE(RunUntil([this] { return Leader().GetState() == Player::State::ShootingRun; }, 3.0));
  // The merge starts a frame later, and each of the six waits may end up to a frame late.
  const double took = runtime.Clock().time - begin;
  // The waits add up to 0.1 + 0.1 + 0.4 + 0.5 + 0.4 = 1.5 s. The upper bound allows the late
  // start, the six late ends and one spare frame, eight in total.
  EXPECT_GE(took, 1.5);
  EXPECT_LE(took, 1.5 + 8.0 / 60.0);
}

TEST_F(MergeTest, DifferentLevelsStayAndAreCarriedAsTwoShooters) {
  BuildSquad(2, {1});
  StartWith({"B"});
  // Level 2 and level 1 give 36 + 12 = 48. With no equal pair the total does not change, so a
  // single resting number is expected.
  EXPECT_THAT(MergeShowingTotals(), ElementsAre("48"));
  EXPECT_EQ(StageStats::Current().merges, 0);
  // B left the column first and so takes the +1 place beside the leader, with A on −1.
  EXPECT_EQ(Shooter("B").GetTransform().LocalPosition(), engine::Vec3(1.0f, 0.5f, 0.0f));
  EXPECT_EQ(Shooter("A").GetTransform().LocalPosition(), engine::Vec3(-1.0f, 0.5f, 0.0f));
  EXPECT_EQ(Shooter("B").Level(), 1);
  EXPECT_EQ(Shooter("A").Level(), 2);
  EXPECT_EQ(Shooter("A").GetState(), Friend::State::Shoot);
  EXPECT_EQ(Shooter("B").GetState(), Friend::State::Shoot);
}

TEST_F(MergeTest, ASquadOfOneIsCarriedToTheLeaderAndShoots) {
  BuildSquad(1, {});
  StartWith({});
  EXPECT_THAT(MergeShowingTotals(), ElementsAre("12"));
  // A lone shooter gets the same first place as in a larger squad and is not centred on the
  // leader.
  EXPECT_EQ(Shooter("A").GetTransform().LocalPosition(), engine::Vec3(1.0f, 0.5f, 0.0f));
  EXPECT_EQ(Shooter("A").GetState(), Friend::State::Shoot);
}

TEST_F(MergeTest, CascadingMergeLevelsUpTwiceWithTheSoundAndGun) {
  // Joined A(3), B(2), C(2): the row is built C, B, A → C absorbs B (3), then C absorbs A (4).
  BuildSquad(3, {2, 2});
  StartWith({"B", "C"});
  // The start is 83 + 36 + 36 = 155. Two level 2 members become a level 3, giving 83 + 83 = 166,
  // and the two level 3 members become a level 4 worth 174. The first merge creates the equal pair
  // for the second.
  EXPECT_THAT(MergeShowingTotals(), ElementsAre("155", "166", "174"));
  Friend& survivor = Shooter("C");
  EXPECT_EQ(survivor.Level(), 4);
  EXPECT_EQ(survivor.ActiveGun(), &Object("Player/C/Lv4"));
  EXPECT_FALSE(Object("Player/C/Lv2").ActiveSelf());
  EXPECT_TRUE(sound->IsExistSE("gun_rifle_sniper_cock_02"));
}

TEST_F(MergeTest, IdleMemberTouchedDuringTheMergeStaysIdle) {
  // E stands on the first slot of the row, where the first member lands.
  BuildSquad(1, {1}, MemberJson({"E", {2.0f, 0.0f, 42.0f}}));
  StartWith({"B"});
  Leader().InMergeArea();
  bool touched = false;
  for (int frame = 0; frame < 600 && Leader().GetState() != Player::State::ShootingRun; ++frame) {
    Seconds(1.0 / 60.0);
    // B in the Merge state means it has landed on E's spot. The flag proves that the meeting took
    // place, so E's idle state afterwards is a real result.
    touched = touched || Member("B").GetState() == Friend::State::Merge;
    ASSERT_EQ(Leader().GetFriendNum(), 2) << "the list never changes under the merge";
  }
  ASSERT_TRUE(touched);
  EXPECT_EQ(Leader().GetState(), Player::State::ShootingRun);
  EXPECT_EQ(Member("E").GetState(), Friend::State::Idle);
  EXPECT_EQ(ColliderOf("E", 1).GetState(), FriendCollider::State::Idle) << "the touch was forgotten";
  EXPECT_EQ(Shooter("B").Level(), 2);
  // B's own joining is the one counted; E must add nothing to it.
  EXPECT_EQ(StageStats::Current().membersCollected, 1);
}

TEST_F(MergeTest, WithoutTheRowMarkersTheSquadStaysInTheMergeArea) {
  // The list holds one entry, too few for entry 2, where the row would start. The reference to A
  // just fills that entry.
  Build(R"({"name": "Player", "components": [{"type": "Player", "fields": {"firstFriend": {"ref": "A"},
      "gunLocationListForMerge": [{"ref": "A"}]}}]},)" +
        MemberJson({"A", {}, 1, true}));
  Step();
  Leader().GameStart();
  engine::LogRecorder recorder;
  Leader().InMergeArea();
  Seconds(1.0);
  EXPECT_EQ(Leader().GetState(), Player::State::Merge);
  // Contains and not ElementsAre, so that other errors logged by this bare leader do not fail the
  // test.
  EXPECT_THAT(recorder.Texts(engine::LogLevel::Error),
              ::testing::Contains(
                  "[Player] Player: gunLocationListForMerge has no entry 2 to start the merge row; the "
                  "squad stays in the merge area"));
}

}  // namespace
}  // namespace squadtest
