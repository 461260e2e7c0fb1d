/*
 * Checks how a gun's trigger collider turns a volume it enters into a recorded state, and how long
 * that record lasts. SetUp builds member A and the volumes, then Touch hands a volume's collider
 * straight to OnTriggerEnter, so the tests need no movement or real overlap. A record stays until
 * another replaces it or a clear resets it to Idle, and reading it has no effect. The last test
 * covers type registration and the loading of a reference list instead.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "SquadFixture.h"
#include "engine/physics/BoxCollider.h"
#include "game/gameplay/MergeController.h"

namespace squadtest {
namespace {

class FriendColliderTest : public SquadFixture {
 protected:
  // A member far from everything and the volumes it is told about, one per case.
  void SetUp() override {
    Build(MemberJson({"A", {0.0f, 0.0f, -100.0f}}) + "," + Volume("OtherMember", "Friend") + "," +
          Volume("MergeStartArea", "Untagged") + "," + Volume("FriendNamedMergeStartArea", "Friend") + "," +
          BlockJson("Block", {0.0f, 0.0f, 300.0f}, 10, false) + "," +
          BlockJson("Goal", {0.0f, 0.0f, 310.0f}, 10, true) + "," + Volume("BareEnemy", "Enemy") + "," +
          Volume("Wall", "Untagged") + "," +
          R"({"name": "Cash", "tag": "Money", "position": [0, 0, 400], "components": [
              {"type": "BoxCollider", "fields": {"isTrigger": true}}, {"type": "Money"}]})");
    Step();
  }
  // The static counter carries on from one test to the next, so places keep growing by 3: z 203,
  // 206, 209 and so on. The order in which SetUp's operands are evaluated is unspecified, so rely
  // on the spacing, not on which name gets which place.
  static std::string Volume(const std::string& name, const std::string& tag) {
    static int place = 0;
    return R"({"name": ")" + name + R"(", "tag": ")" + tag + R"(", "position": [0, 0, )" +
           std::to_string(200 + 3 * ++place) +
           R"(], "components": [{"type": "BoxCollider", "fields": {"isTrigger": true}}]})";
  }
  FriendCollider& Recorder() { return ColliderOf("A", 1); }
  void Touch(const std::string& name) { Recorder().OnTriggerEnter(Get<engine::BoxCollider>(name)); }
};

TEST_F(FriendColliderTest, RecordsWhatEnteredByTheFirstMatchingRule) {
  struct Case {
    const char* volume;
    FriendCollider::State recorded;
  };
  const std::vector<Case> cases = {
      {"OtherMember", FriendCollider::State::Hit},
      {"MergeStartArea", FriendCollider::State::MergeArea},
      {"FriendNamedMergeStartArea", FriendCollider::State::Hit},  // the tag rule comes first
      {"Block", FriendCollider::State::EnemyHit},
      {"Goal", FriendCollider::State::GoalBlockHit},
      {"BareEnemy", FriendCollider::State::EnemyHit},  // no block behind the tag: not a goal
  };
  for (const Case& c : cases) {
    // Back to Idle first, so a volume that recorded nothing shows up as Idle and not as the
    // previous row's state.
    Recorder().StatusClear();
    Touch(c.volume);
    EXPECT_EQ(Recorder().GetState(), c.recorded) << c.volume;
  }
}

TEST_F(FriendColliderTest, ARecordPersistsUntilOverwrittenOrClearedAndReadingKeepsIt) {
  EXPECT_EQ(Recorder().GetState(), FriendCollider::State::Idle);
  Touch("Goal");
  EXPECT_TRUE(Recorder().GoalBlockHit());
  EXPECT_TRUE(Recorder().GoalBlockHit()) << "reading does not clear";
  EXPECT_TRUE(Get<Gun>("A/Lv1").GoalBlockHit()) << "the gun relays the record";
  Touch("Wall");
  EXPECT_TRUE(Recorder().GoalBlockHit()) << "an unknown volume changes nothing";
  // The collider holds one state at a time, so the level-up record replaces the goal record
  // instead of joining it.
  Recorder().Evolution();
  EXPECT_TRUE(Recorder().LevelUpGate());
  EXPECT_FALSE(Recorder().GoalBlockHit());
  Get<Gun>("A/Lv1").ColliderStatusClear();
  EXPECT_EQ(Recorder().GetState(), FriendCollider::State::Idle);
}

TEST_F(FriendColliderTest, MoneyIsCollectedWithoutChangingTheRecord) {
  Touch("MergeStartArea");
  engine::LogRecorder quiet;  // the pickup effect's template is not part of this test's assets
  Touch("Cash");
  EXPECT_EQ(Recorder().GetState(), FriendCollider::State::MergeArea);
  EXPECT_EQ(StageStats::Current().moneyCollected, 1);
  // The pickup is counted at once, but the object's removal is checked after a step.
  Step();
  EXPECT_EQ(engine::FindObject("Cash"), nullptr);
}

TEST_F(FriendColliderTest, SquadTypesAreRegisteredUnderTheirOwnNames) {
  for (const char* name : {"Player", "Friend", "FriendCollider", "MergeController"}) {
    EXPECT_NE(registry.Find(name), nullptr) << name;
  }
  Build(R"({"name": "Merger", "components": [{"type": "MergeController", "fields": {
      "friendList": [{"ref": "Merger/X"}, {"ref": "Merger/Y"}]}}], "children": [{"name": "X"}, {"name": "Y"}]})");
  EXPECT_EQ(Get<MergeController>("Merger").FriendList().size(), 2u);
}

}  // namespace
}  // namespace squadtest
