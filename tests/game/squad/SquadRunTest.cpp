#include <gtest/gtest.h>

#include <string>

#include "SquadFixture.h"
#include "game/gameplay/Enemy.h"
#include "game/gameplay/MainCamera.h"

namespace squadtest {
namespace {

// A whole stage driven only by contacts, as the main game plays it: every frame the swipe goes
// to the leader, and everything else follows from what the members' volumes touch.
class SquadRunTest : public SquadFixture {};

TEST_F(SquadRunTest, JoinMergeShootAndReachTheGoalThroughContactsAlone) {
  Build(StageJson() + "," + MemberJson({"A", {}, 1, true}) + "," + MemberJson({"B", {0.0f, 0.0f, 5.0f}}) +
        "," + MemberJson({"C", {0.3f, 0.0f, 8.0f}}) + "," +
        R"({"name": "MergeStartArea", "position": [0, 0, 20], "components": [
            {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [10, 2, 1]}}]},
          {"name": "Main Camera", "position": [0, 10, -8], "components": [{"type": "MainCamera"}]},)" +
        BlockJson("Block", {1.0f, 0.5f, 75.0f}, 5, false) + "," +
        BlockJson("Goal", {-1.0f, 0.5f, 90.0f}, 100000, true));
  Step();
  Leader().GameStart();
  Get<MainCamera>("Main Camera").ChaseStart();

  engine::LogRecorder recorder;
  bool merged = false;
  for (int step = 0; step < 2000 && !Object("GameOverView").ActiveSelf(); ++step) {
    Leader().SetSwipe(0.0f);
    Step();
    if (!merged && Leader().GetState() == Player::State::Merge) {
      merged = true;
      // C, the last to join, stood at the front and reported the merge area.
      EXPECT_EQ(Leader().GetFriendNum(), 3);
      EXPECT_EQ(StageStats::Current().membersCollected, 2);
      EXPECT_LT(Leader().GetPosition().z, 20.0f);
    }
  }
  ASSERT_TRUE(merged);
  ASSERT_TRUE(Object("GameOverView").ActiveSelf());
  EXPECT_EQ(Leader().GetState(), Player::State::GameOver);
  EXPECT_TRUE(StageStats::Current().goalReached);
  // Row C, B, A: B merged into C (level 2, right at x 1); A stayed (left at x −1).
  EXPECT_EQ(StageStats::Current().merges, 1);
  EXPECT_EQ(Member("Player/C").Level(), 2);
  EXPECT_EQ(Member("Player/A").Level(), 1);
  EXPECT_EQ(engine::FindObject("Block"), nullptr) << "C's bullets broke the block in its lane";
  EXPECT_LT(Get<Enemy>("Goal").Hp(), 100000) << "A's bullets hit the goal block in its lane";
  EXPECT_EQ(Member("Player/C").GetState(), Friend::State::Wait);
  EXPECT_EQ(Member("Player/A").GetState(), Friend::State::Wait);
  EXPECT_NEAR(Leader().GetPosition().z, 89.0f, 1.0f) << "stopped where A touched the goal";
  // The only errors: the break's effect and money templates, which this test does not ship.
  for (const std::string& error : recorder.Texts(engine::LogLevel::Error)) {
    const bool breakCopy = error.find("Effect/SmallExplosionBlue.prefab") != std::string::npos ||
                           error.find("Item/money.prefab") != std::string::npos;
    EXPECT_TRUE(breakCopy) << error;
  }
}

}  // namespace
}  // namespace squadtest
