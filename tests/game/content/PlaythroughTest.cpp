// Stage 0 played from the first swipe to the goal by a squad steered the way a good player
// steers: towards the next idle member or level-up gate, round the gates that would slow it, and,
// once merged, with the row's middle on the nearest block. The stage must be collectable, merge
// cleanly and end at the goal in about a minute.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "ContentFixture.h"
#include "game/core/SerializeGameDef.h"
#include "game/gameplay/Enemy.h"
#include "game/gameplay/FireRate.h"
#include "game/gameplay/Friend.h"
#include "game/gameplay/LevelupGate.h"
#include "game/gameplay/MainCamera.h"
#include "game/gameplay/Player.h"

using ::testing::IsEmpty;

namespace {

constexpr float kUnitsPerPixel = 0.03f;  // the leader's sideways step per swipe pixel
constexpr float kSteerGain = 0.25f;      // share of the sideways gap closed per step
constexpr float kMaxStep = 0.6f;         // world units per step, as a thumb manages

engine::Vec3 At(const engine::Component& component) { return component.GetTransform().Position(); }
float HalfWidth(const engine::Component& component) { return component.GetTransform().LossyScale().x * 0.5f; }

// The good player's choice of where the leader should be, for this frame.
class Steering {
 public:
  explicit Steering(const Player& player) : m_player(player) {}

  float TargetX() const {
    const float x = m_player.GetPosition().x;
    const float target = m_player.GetState() == Player::State::ShootingRun ? AimAtBlocks(x) : Collect(x);
    return std::clamp(target, SerializeGameDef::LeftSlideLimit(), SerializeGameDef::RightSlideLimit());
  }

 private:
  std::vector<Friend*> Members() const {
    std::vector<Friend*> members;
    for (const auto& entry : m_player.FriendList()) {
      if (Friend* member = entry ? entry->GetComponent<Friend>() : nullptr) members.push_back(member);
    }
    return members;
  }

  // The row stands at leader x + 1, -1, -3 ...: put its middle on the nearest block ahead.
  float AimAtBlocks(float x) const {
    const float z = m_player.GetPosition().z;
    const float middle = 2.0f - static_cast<float>(Members().size());
    const Enemy* best = nullptr;
    for (const Enemy* block : engine::FindObjectsOfType<Enemy>()) {
      if (block->IsGoalBlock() || At(*block).z < z - 0.5f) continue;
      if (!best || At(*block).z < At(*best).z - 0.1f ||
          (std::fabs(At(*block).z - At(*best).z) <= 0.1f &&
           std::fabs(At(*block).x - (x + middle)) < std::fabs(At(*best).x - (x + middle)))) {
        best = block;
      }
    }
    return best ? At(*best).x - middle : x;
  }

  // Towards the next idle member (else the next level-up gate), round a gate of negative value.
  float Collect(float x) const {
    float front = m_player.GetPosition().z;
    for (Friend* member : Members()) front = std::max(front, At(*member).z);
    std::optional<engine::Vec3> wanted;
    for (Friend* member : engine::FindObjectsOfType<Friend>()) {
      const engine::Vec3 at = At(*member);
      if (member->GetState() != Friend::State::Idle || at.z < front - 0.5f || at.z > front + 24.0f) continue;
      if (!wanted || at.z < wanted->z) wanted = at;
    }
    if (!wanted) {
      for (LevelupGate* gate : engine::FindObjectsOfType<LevelupGate>()) {
        const engine::Vec3 at = At(*gate);
        if (at.z < front || at.z > front + 20.0f) continue;
        if (!wanted || at.z < wanted->z) wanted = at;
      }
    }
    float target = wanted ? wanted->x : x;
    for (FireRate* gate : engine::FindObjectsOfType<FireRate>()) {
      const engine::Vec3 at = At(*gate);
      if (gate->GetFireRate() >= 0 || at.z < front - 1.0f || at.z > front + 8.0f) continue;
      const float margin = HalfWidth(*gate) + 1.0f;
      if (std::fabs(target - at.x) >= margin) continue;
      const float leftX = at.x - margin;
      const float rightX = at.x + margin;
      const bool leftFits = leftX >= SerializeGameDef::LeftSlideLimit();
      target = leftFits && (std::fabs(leftX - x) < std::fabs(rightX - x) || rightX > SerializeGameDef::RightSlideLimit())
                   ? leftX
                   : rightX;
    }
    return target;
  }

  const Player& m_player;
};

class PlaythroughTest : public contenttest::ContentFixture {
 protected:
  void SetUp() override {
    ASSERT_NE(LoadMainGameWithMap(), nullptr);
    player = engine::FindObjectOfType<Player>();
    camera = engine::FindObjectOfType<MainCamera>();
    ASSERT_NE(player, nullptr);
    ASSERT_NE(camera, nullptr);
    runtime.RunFrame(1.0 / 60.0);  // every component starts, as while the scene waits for the swipe
  }

  // One frame of play: the swipe the controller would pass on for the steering's target.
  void PlayFrame(const Steering& steering) {
    const float gap = steering.TargetX() - player->GetPosition().x;
    const float step = std::clamp(gap * kSteerGain, -kMaxStep, kMaxStep);
    player->SetSwipe(-step / kUnitsPerPixel);  // positive swipe distances move the squad left
    runtime.RunFrame(1.0 / 60.0);
  }

  double Now() const { return runtime.Clock().time; }

  Player* player = nullptr;
  MainCamera* camera = nullptr;
};

TEST_F(PlaythroughTest, AGoodPlayerCollectsMergesAndReachesTheGoalInAboutAMinute) {
  const std::size_t blocksAtStart = engine::FindObjectsOfType<Enemy>().size();
  // The first swipe, as the controller handles it.
  player->GameStart();
  camera->ChaseStart();
  const double start = Now();
  const Steering steering(*player);

  std::optional<std::size_t> squadAtMerge;
  std::optional<double> shootingFrom;
  std::size_t squadAtShooting = 0;
  const double limit = start + 120.0;
  while (player->GetState() != Player::State::GameOver && Now() < limit) {
    PlayFrame(steering);
    // The merge starts in the frame the area is reached, so MergeReady itself is rarely seen.
    const Player::State state = player->GetState();
    if (!squadAtMerge && (state == Player::State::MergeReady || state == Player::State::Merge)) {
      squadAtMerge = player->FriendList().size();
    }
    if (!shootingFrom && player->GetState() == Player::State::ShootingRun) {
      shootingFrom = Now();
      squadAtShooting = player->FriendList().size();
    }
  }
  const double played = Now() - start;

  ASSERT_TRUE(squadAtMerge) << "the squad never reached the merge area";
  const std::size_t collected = *squadAtMerge - 1;
  EXPECT_GE(collected, 6u);
  EXPECT_LE(collected, 10u);
  ASSERT_TRUE(shootingFrom) << "the merge never handed over to the shooting run";
  EXPECT_EQ(squadAtShooting, *squadAtMerge) << "an idle member joined during the merge";
  ASSERT_EQ(player->GetState(), Player::State::GameOver) << "the goal was not reached in " << played << " s";
  EXPECT_GE(played, 40.0);
  EXPECT_LE(played, 70.0);
  EXPECT_GT(*shootingFrom - start, 15.0) << "the run stretch is over too soon";
  EXPECT_LT(engine::FindObjectsOfType<Enemy>().size(), blocksAtStart) << "no block was shot";
  EXPECT_GT(StageStats::Current().moneyCollected, 0);

  // The end display follows half a second later.
  engine::SceneObject* gameOver = Find("UICanvas/GameOver");
  ASSERT_NE(gameOver, nullptr);
  EXPECT_TRUE(RunUntil([&] { return gameOver->ActiveInHierarchy(); }, 1.0));
  EXPECT_THAT(Mistakes(), IsEmpty());
}

}  // namespace
