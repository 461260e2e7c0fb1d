// Enemy blocks: the hit-point text and its size, damage, and the break (effect, money drop,
// removal), also when the templates cannot be loaded.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StageFixture.h"
#include "engine/core/Math.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/WorldText.h"
#include "game/gameplay/Enemy.h"
#include "game/gameplay/Gun.h"
#include "game/gameplay/Money.h"

namespace stagetest {
namespace {

using engine::Vec3;

// A block at `position` whose text lives on a separate root "<name>Text" (authored size 3), so
// that the text can be read after the block is gone.
std::string BlockJson(const std::string& name, const std::string& position, int hp, bool goal) {
  // The text is a root of its own and not a child of the block, and hpText refers to it by the
  // path "<name>Text". Block names must differ within a scene, or the reference and the lookup in
  // Text() would be ambiguous.
  return R"({"name": ")" + name + R"(Text", "components": [{"type": "WorldText", "fields": {"fontSize": 3}}]},
    {"name": ")" +
         name + R"(", "tag": "Enemy", "position": )" + position + R"(,
     "components": [{"type": "Enemy", "fields": {"hp": )" +
         std::to_string(hp) + R"(, "isGoalBlock": )" + (goal ? "true" : "false") +
         R"(, "hpText": {"ref": ")" + name + R"(Text", "component": "WorldText"}}},
                    {"type": "BoxCollider"}]})";
}

// Compares world position and rotation but local scale, which is expected to be the same on all
// three axes.
bool SamePlace(const engine::SceneObject& object, const Vec3& position, const Vec3& euler, float scale) {
  const engine::Transform& t = object.GetTransform();
  return glm::length(t.Position() - position) < 1e-4f &&
         engine::AngleBetween(t.Rotation(), engine::QuatFromEuler(euler)) < 1e-2f &&
         glm::length(t.LocalScale() - Vec3(scale)) < 1e-5f;
}

class EnemyTest : public StageFixture {
 protected:
  // Takes the block's name and adds the suffix used by BlockJson. It keeps working after the block
  // has been destroyed.
  engine::WorldText& Text(const std::string& block) { return Get<engine::WorldText>(block + "Text"); }
};

// The cases sit on both sides of the limit: 100 still gets size 1.5 and 99 gets 2.0. Goal blocks
// stay at the authored 3.0 for high and low values alike.
TEST_F(EnemyTest, TextShowsHitPointsAndOrdinaryBlocksSizeItByValue) {
  struct Case {
    int hp;
    bool goal;
    float fontSize;
  };
  const std::vector<Case> cases = {{150, false, 1.5f}, {100, false, 1.5f}, {99, false, 2.0f},
                                   {1, false, 2.0f},   {150, true, 3.0f},  {5, true, 3.0f}};
  std::string scene;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    scene += (i ? "," : "") + BlockJson("B" + std::to_string(i), "[" + std::to_string(3 * i) + ", 0, 10]",
                                        cases[i].hp, cases[i].goal);
  }
  Build(scene);
  Step();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE("hp " + std::to_string(cases[i].hp) + (cases[i].goal ? " goal" : ""));
    EXPECT_EQ(Text("B" + std::to_string(i)).Text(), std::to_string(cases[i].hp));
    EXPECT_FLOAT_EQ(Text("B" + std::to_string(i)).FontSize(), cases[i].fontSize);
  }
}

// Takes 60 from 150, so the value crosses the limit of 100 and the ordinary block's text grows
// from 1.5 to 2.0. No step runs after the hit, which means AddDamage itself must refresh the text.
TEST_F(EnemyTest, DamageBelowTheHitPointsUpdatesTheText) {
  Build(BlockJson("Block", "[0, 0, 10]", 150, false) + "," + BlockJson("Goal", "[4, 0, 10]", 150, true));
  Step();
  Get<Enemy>("Block").AddDamage(60);
  EXPECT_EQ(Get<Enemy>("Block").Hp(), 90);
  EXPECT_EQ(Text("Block").Text(), "90");
  EXPECT_FLOAT_EQ(Text("Block").FontSize(), 2.0f);
  Get<Enemy>("Goal").AddDamage(60);
  EXPECT_EQ(Text("Goal").Text(), "90");
  EXPECT_FLOAT_EQ(Text("Goal").FontSize(), 3.0f) << "goal blocks keep their authored size";
  // With 90 hit points left there must be no effect, no money and no counted break.
  EXPECT_TRUE(Roots("SmallExplosionBlue").empty());
  EXPECT_TRUE(Roots("money").empty());
  EXPECT_EQ(StageStats::Current().blocksBroken, 0);
}

// Runs an exact hit, a hit far above the hit points and a goal block one after another in the same
// scene. All three must break in the same way; only the height and the scale of the money differ
// between ordinary and goal blocks.
TEST_F(EnemyTest, BreakingBurstsOverTheBlockDropsMoneyAndRemovesIt) {
  struct Case {
    bool goal;
    int damage;  // exactly the hit points, or more
    float moneyY;
    float moneyScale;
  };
  const std::vector<Case> cases = {
      {false, 10, -0.6f, 0.7f}, {false, 500, -0.6f, 0.7f}, {true, 10, -1.3f, 1.0f}};
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(std::string(cases[i].goal ? "goal" : "block") + ", damage " +
                 std::to_string(cases[i].damage));
    // Blocks of earlier rounds leave their text roots behind, so each round needs a new name.
    const std::string name = "Block" + std::to_string(i);
    Build(BlockJson(name, "[4, 2, 20]", 10, cases[i].goal));
    Step();
    // Held as a Ref to see the block go within the AddDamage call itself, before another step
    // runs.
    engine::Ref<engine::SceneObject> block = &Object(name);
    Enemy& enemy = Get<Enemy>(name);
    enemy.AddDamage(cases[i].damage);
    EXPECT_FALSE(block);
    // The text outlives the block here, so the break has to blank it.
    EXPECT_EQ(Text(name).Text(), "");
    const std::vector<engine::SceneObject*> effects = Roots("SmallExplosionBlue");
    ASSERT_EQ(effects.size(), 1u);
    // The block stands at (4, 2, 20), so the burst is expected 3 units above it.
    EXPECT_TRUE(SamePlace(*effects[0], Vec3(4, 5, 20), Vec3(0), 3.0f));
    EXPECT_TRUE(effects[0]->GetComponent<engine::ParticleSystem>()->IsPlaying());
    const std::vector<engine::SceneObject*> drops = Roots("money");
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_TRUE(SamePlace(*drops[0], Vec3(4, cases[i].moneyY, 20), Vec3(0, 90, 0), cases[i].moneyScale));
    EXPECT_NE(drops[0]->GetComponent<Money>(), nullptr);
    // A second hit in the same step finds a broken block.
    enemy.AddDamage(1);
    EXPECT_EQ(Roots("SmallExplosionBlue").size(), 1u);
    EXPECT_EQ(Roots("money").size(), 1u);
    // The statistics are not reset between rounds, so the count grows by one each time. The second
    // hit above must not add to it.
    EXPECT_EQ(StageStats::Current().blocksBroken, static_cast<int>(i) + 1);
    // The effect and the money are separate roots that outlast the block. They are removed here
    // because the next round again expects exactly one of each.
    engine::Destroy(effects[0]);
    engine::Destroy(drops[0]);
    Step();
  }
}

// The block is given its own colour, and the burst must start with it. This block has no hpText,
// so the break also runs without a text.
TEST_F(EnemyTest, TheBurstsDebrisTakesTheBrokenBlocksColour) {
  Build(R"({"name": "Red", "tag": "Enemy", "position": [0, 0, 10], "components": [
              {"type": "Enemy", "fields": {"hp": 5}}, {"type": "BoxCollider"},
              {"type": "MeshRenderer", "fields": {"mesh": "Cube", "color": "#3366CC"}}]})");
  Step();
  Get<Enemy>("Red").AddDamage(5);
  const std::vector<engine::SceneObject*> effects = Roots("SmallExplosionBlue");
  ASSERT_EQ(effects.size(), 1u);
  const auto* debris = effects[0]->GetComponent<engine::ParticleSystem>();
  ASSERT_NE(debris, nullptr);
  // 0x33, 0x66 and 0xCC are 0.2, 0.4 and 0.8 of 255. The tolerance is below one colour step
  // (1/255, about 0.004), so a channel that is off by one fails.
  EXPECT_NEAR(debris->startColor.r, 0x33 / 255.0f, 1e-3f);
  EXPECT_NEAR(debris->startColor.g, 0x66 / 255.0f, 1e-3f);
  EXPECT_NEAR(debris->startColor.b, 0xCC / 255.0f, 1e-3f);
  EXPECT_FLOAT_EQ(debris->endColor.a, 0.0f) << "the debris fades out";
}

TEST_F(EnemyTest, BulletsBreakABlockOnceAndMoneyIsDroppedOnce) {
  Build(
      BlockJson("Block", "[0, 1, 6]", 8, false) +
      R"(, {"name": "Gun", "components": [{"type": "Gun", "fields": {"bulletShotLocate": {"ref": "Gun/Muzzle"},
              "bullet": {"prefab": "Bullet/Bullet.prefab"}}}], "children": [{"name": "Muzzle", "position": [0, 1, 0]}]})");
  // Three bullets arrive together; two are enough.
  for (int i = 0; i < 3; ++i) Get<Gun>("Gun").Shoot(4.8f);
  Step(6);
  // Each bullet counts 4, so the second brings 8 down to 0. The block must stop being hit at once,
  // within the same step, or the third bullet would be used up on it and could trigger a second
  // break.
  EXPECT_EQ(Find("Block"), nullptr);
  EXPECT_EQ(StageStats::Current().blocksBroken, 1);
  EXPECT_EQ(Roots("money").size(), 1u);
  EXPECT_EQ(Roots("Bullet").size(), 1u) << "the third flies on past the gone block";
}

class EnemyWithoutTemplatesTest : public StageFixture {
 protected:
  // Passing false sets the fixture up so that the effect and money templates cannot be loaded,
  // which the test below relies on.
  EnemyWithoutTemplatesTest() : StageFixture(false) {}
};

TEST_F(EnemyWithoutTemplatesTest, FailedLoadsAreReportedByKeyAndTheBlockStillBreaks) {
  Build(BlockJson("Block", "[0, 0, 10]", 5, false));
  Step();
  // Created after the scene is built and has run a step, so the list checked below is about the
  // hit alone.
  engine::LogRecorder log;
  Get<Enemy>("Block").AddDamage(5);
  EXPECT_EQ(Find("Block"), nullptr);
  EXPECT_EQ(StageStats::Current().blocksBroken, 1);
  // ElementsAre checks number and order: the effect is tried first, the money second, and the
  // first failure must not keep the second from being tried.
  EXPECT_THAT(
      StageErrors(log),
      ::testing::ElementsAre(::testing::HasSubstr("Block: cannot load \"Effect/SmallExplosionBlue.prefab\""),
                             ::testing::HasSubstr("Block: cannot load \"Item/money.prefab\"")));
  // The scene's root list may still hold objects that are already destroyed, so only live ones are
  // counted. The block's separate text root is the one that remains.
  std::size_t live = 0;
  for (const auto& root : runtime.ActiveScene()->RootObjects()) live += root->IsLive() ? 1 : 0;
  EXPECT_EQ(live, 1u) << "only the text is left";
}

}  // namespace
}  // namespace stagetest
