// Level-up gates: one level per member and gate, even when the member's next gun wakes up
// inside the gate.
#include <gtest/gtest.h>

#include <string>

#include "StageFixture.h"
#include "game/gameplay/Friend.h"
#include "game/gameplay/FriendCollider.h"

namespace stagetest {
namespace {

using engine::Vec3;

// The trigger spans x from -3 to 3 and z from 8.5 to 11.5. Members built at z 0 start outside it,
// and moving them to z 10 puts them inside.
const std::string kGate = R"({"name": "LevelUpGate", "position": [0, 0, 10], "components": [
  {"type": "LevelupGate"}, {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [6, 3, 3]}}]})";

class LevelupGateTest : public StageFixture {
 protected:
  // Sets the position at once without running a frame; the gate notices the entry or exit in the
  // next Step.
  void MoveTo(const std::string& member, const Vec3& position) {
    Object(member).GetTransform().SetPosition(position);
  }
  int Level(const std::string& member) { return Get<Friend>(member).Level(); }
};

// Looks at the state after a single step, when the collider holds the record. The following test
// covers the member acting on it one step later.
TEST_F(LevelupGateTest, EnteringRecordsALevelUpOnTheMembersCollider) {
  Build(kGate + "," + MemberJson("Member", "[0, 0, 0]", 1, false));
  Step();
  MoveTo("Member", Vec3(0, 0, 10));
  Step();
  EXPECT_EQ(Get<FriendCollider>("Member/Lv1/Collider").GetState(), FriendCollider::State::LevelUp);
  EXPECT_EQ(StageStats::Current().gatesApplied, 1);
  EXPECT_NE(Find("LevelUpGate"), nullptr) << "the gate stays";
}

TEST_F(LevelupGateTest, NewGunWakingInsideTheGateDoesNotLevelTheMemberAgain) {
  // Four guns leave levels free above 2, so a repeated level-up would show as level 3 or 4.
  Build(kGate + "," + MemberJson("Runner", "[0, 0, 0]", 1, true, 4));
  Step();
  MoveTo("Runner", Vec3(0, 0, 10));
  Step();  // the Lv1 volume enters and is reported
  Step();  // the member levels up; its Lv2 volume enters the gate
  EXPECT_EQ(Level("Runner"), 2);
  EXPECT_TRUE(Object("Runner/Lv2").ActiveSelf());
  EXPECT_FALSE(Object("Runner/Lv1").ActiveSelf());
  // Staying inside for ten more steps gives the Lv2 volume's own entry time to be counted wrongly.
  Step(10);
  EXPECT_EQ(Level("Runner"), 2);
  EXPECT_EQ(Get<FriendCollider>("Runner/Lv2/Collider").GetState(), FriendCollider::State::Idle);
  EXPECT_EQ(StageStats::Current().gatesApplied, 1);
  // Out and back in: still the same member.
  MoveTo("Runner", Vec3(0, 0, 30));
  Step(2);
  MoveTo("Runner", Vec3(0, 0, 10));
  Step(3);
  EXPECT_EQ(Level("Runner"), 2);
}

// The gate remembers members separately: A goes from 1 to 2 and B from 2 to 3, and five steps
// leave room for a repeat to show.
TEST_F(LevelupGateTest, EachMemberIsLevelledOncePerGate) {
  Build(kGate + "," + MemberJson("A", "[-4, 0, 0]", 1, true) + "," + MemberJson("B", "[4, 0, 0]", 2, true));
  Step();
  MoveTo("A", Vec3(-1.5f, 0, 10));
  MoveTo("B", Vec3(1.5f, 0, 10));
  Step(5);
  EXPECT_EQ(Level("A"), 2);
  EXPECT_EQ(Level("B"), 3);
  EXPECT_EQ(StageStats::Current().gatesApplied, 2);
}

// Each object has half of what a member's volume needs: the crate has a FriendCollider without the
// "Friend" tag, the other has the tag without a FriendCollider. Both start inside the gate.
TEST_F(LevelupGateTest, VolumesThatAreNotMembersAreIgnored) {
  Build(kGate + R"(, {"name": "Crate", "position": [0, 0, 10], "components": [
                      {"type": "BoxCollider", "fields": {"isTrigger": true}}, {"type": "FriendCollider"}]},
                    {"name": "Bare", "tag": "Friend", "position": [2.5, 0, 10], "components": [
                      {"type": "BoxCollider", "fields": {"isTrigger": true}}]})");
  Step(2);
  EXPECT_EQ(Get<FriendCollider>("Crate").GetState(), FriendCollider::State::Idle);
  EXPECT_EQ(StageStats::Current().gatesApplied, 0);
}

}  // namespace
}  // namespace stagetest
