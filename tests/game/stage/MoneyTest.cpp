// Money: collection by a member's collider, the dollar-bill burst, the short vibration.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StageFixture.h"
#include "engine/core/Math.h"
#include "engine/render/ParticleSystem.h"
#include "game/gameplay/Money.h"

namespace stagetest {
namespace {

using engine::Vec3;
using Vibrate = Orvane::PhoneVibrate::VibrateType;

// The height of 0.5 differs from the burst's height of 1, so a test can tell a fixed height from
// the note's own.
const std::string kMoney = R"({"name": "Note", "tag": "Money", "position": [3, 0.5, 12],
  "components": [{"type": "Money"}, {"type": "BoxCollider", "fields": {"isTrigger": true}}]})";

class MoneyTest : public StageFixture {};

TEST_F(MoneyTest, CollectingBurstsAtHeightOneVibratesAndRemovesTheMoney) {
  Build(kMoney);
  Step();
  // Held as a Ref so that the removal can be tested after the call; no frame is run in between, so
  // the note must be gone at once.
  engine::Ref<engine::SceneObject> note = &Object("Note");
  Get<Money>("Note").GetEffect();
  EXPECT_FALSE(note);
  const std::vector<engine::SceneObject*> effects = Roots("DollarbillDirectional");
  ASSERT_EQ(effects.size(), 1u);
  const engine::Transform& t = effects[0]->GetTransform();
  // The burst keeps the note's x and z, while y is set to 1 instead of 0.5.
  EXPECT_LT(glm::length(t.Position() - Vec3(3, 1, 12)), 1e-5f);
  EXPECT_LT(engine::AngleBetween(t.Rotation(), engine::QuatFromEuler(Vec3(-90, 0, 0))), 1e-2f);
  EXPECT_EQ(t.LocalScale(), Vec3(3));
  EXPECT_TRUE(effects[0]->GetComponent<engine::ParticleSystem>()->IsPlaying());
  EXPECT_EQ(Vibrations(), std::vector<Vibrate>{Vibrate::Short});
  EXPECT_EQ(StageStats::Current().moneyCollected, 1);
}

// Both members' volumes overlap the note from the start, so two contacts compete for it. The first
// must make the note uncollectable before the second is handled, or the burst, vibration and count
// would double.
TEST_F(MoneyTest, TwoMembersTouchingTheSameMoneyCollectItOnce) {
  Build(kMoney + "," + MemberJson("A", "[3, 0, 12]", 1, false) + "," +
        MemberJson("B", "[3.2, 0, 12]", 1, false));
  Step(2);
  EXPECT_EQ(Find("Note"), nullptr);
  EXPECT_EQ(Roots("DollarbillDirectional").size(), 1u);
  EXPECT_EQ(Vibrations(), std::vector<Vibrate>{Vibrate::Short});
  EXPECT_EQ(StageStats::Current().moneyCollected, 1);
}

// Passing false to the fixture makes every template load fail, including loads from the packaged
// assets.
class MoneyWithoutTemplatesTest : public StageFixture {
 protected:
  MoneyWithoutTemplatesTest() : StageFixture(false) {}
};

TEST_F(MoneyWithoutTemplatesTest, MissingEffectIsReportedAndTheMoneyIsStillCollected) {
  Build(kMoney);
  Step();
  // Starts recording after Build, so that only the collection's own errors are seen.
  engine::LogRecorder log;
  Get<Money>("Note").GetEffect();
  EXPECT_EQ(Find("Note"), nullptr);
  // StageErrors drops the asset loader's lines about the same failed load, leaving the one the
  // money reports.
  EXPECT_THAT(StageErrors(log), ::testing::ElementsAre(::testing::HasSubstr(
                                    "Note: cannot load \"Effect/DollarbillDirectional.prefab\"")));
  // A missing effect costs only the burst: the vibration and the removal still happen.
  EXPECT_EQ(Vibrations(), std::vector<Vibrate>{Vibrate::Short});
}

}  // namespace
}  // namespace stagetest
