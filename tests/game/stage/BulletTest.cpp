// Bullet flight: one unit per physics step, the range of 30, the shrinking, and what a bullet's
// ray does to the blocks and gates it meets.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "StageFixture.h"
#include "engine/render/WorldText.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Prefab.h"
#include "game/gameplay/Bullet.h"
#include "game/gameplay/BulletCollision.h"
#include "game/gameplay/Enemy.h"
#include "game/gameplay/FireRate.h"
#include "game/gameplay/Gun.h"

namespace stagetest {
namespace {

using engine::Vec3;

// Looked up by name through SoundPlayed, both to show that a hit made the sound and that flying
// through other volumes did not.
constexpr const char* kHitSound = "punch_grit_wet_impact_04";

// A gun at x with its muzzle at (x, 1, 0).
std::string GunJson(const std::string& name, float x) {
  // The muzzle's reference is a path built from the gun's own name, so guns in one scene need
  // different names. The muzzle is a child at (0, 1, 0), which makes its world position (x, 1, 0);
  // every distance in these tests is counted from z 0.
  return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) + R"(, 0, 0],
    "components": [{"type": "Gun", "fields": {"bulletShotLocate": {"ref": ")" +
         name + R"(/Muzzle"},
                                              "bullet": {"prefab": "Bullet/Bullet.prefab"}}}],
    "children": [{"name": "Muzzle", "position": [0, 1, 0]}]})";
}

// An enemy block whose face towards the guns is `ahead` units in front of a muzzle at x.
std::string BlockJson(const std::string& name, float x, float ahead, int hp, float depth = 1.0f) {
  // The collider is centred on the object, so half the depth is added to put the near face exactly
  // at `ahead`. With ahead 5.2 and depth 0.1 the centre goes to z 5.25 and the face stays at 5.2.
  // The height of 1 matches the muzzle, so a bullet flying level meets the block.
  return R"({"name": ")" + name + R"(", "tag": "Enemy", "position": [)" + std::to_string(x) + ", 1, " +
         std::to_string(ahead + depth / 2) + R"(],
    "components": [{"type": "Enemy", "fields": {"hp": )" +
         std::to_string(hp) + R"(}},
                   {"type": "BoxCollider", "fields": {"size": [1, 1, )" +
         std::to_string(depth) + R"(]}}]})";
}

class BulletTest : public StageFixture {
 protected:
  // Fires one bullet from the named gun; returns the new bullet copy.
  engine::Ref<engine::SceneObject> Fire(const std::string& gun, float bulletPower) {
    // Bullets of earlier shots may still be in flight, so the check compares the count before and
    // after the shot instead of expecting a single bullet.
    const std::size_t before = Roots("Bullet").size();
    Get<Gun>(gun).Shoot(bulletPower);
    const std::vector<engine::SceneObject*> bullets = Roots("Bullet");
    // Thrown because gtest's ASSERT macros cannot be used in a function that returns a value.
    if (bullets.size() != before + 1) throw std::runtime_error("the gun made no bullet");
    // Takes the last root as the new one, so this depends on Roots listing copies in the order
    // they were made. The result is a Ref, which turns false once the bullet is destroyed; the
    // tests use that to see in which step it went.
    return bullets.back();
  }
  bool SoundPlayed(const std::string& name) {
    // A scene built without SoundManagerJson() may have no instance. The answer is then false, so
    // a test that expects silence must include the manager to prove anything.
    return Orvane::SoundManager::Instance() && Orvane::SoundManager::Instance()->IsExistSE(name);
  }
};

// Checks the flight one step at a time: steps 1 to 21 at full size, 22 to 29 smaller, and removal
// in step 30. Nothing stands in the way, so the range alone ends the flight.
TEST_F(BulletTest, FliesOneUnitPerStepShrinksFromStep22AndIsGoneInStep30) {
  Build(GunJson("Gun", 0));
  engine::Ref<engine::SceneObject> bullet = Fire("Gun", 1.8f);
  // Must equal the x scale written in the bullet template; the shrinking is judged against it.
  const float templateScale = 0.2f;
  EXPECT_EQ(bullet->GetTransform().Position(), Vec3(0, 1, 0)) << "placed at the muzzle";
  for (int step = 1; step <= 29; ++step) {
    Step();
    ASSERT_TRUE(bullet) << "gone early, in step " << step;
    // Fetched again in each step, after the ASSERT above has shown that the bullet still exists.
    const BulletCollision& flight = *bullet->GetComponent<BulletCollision>();
    EXPECT_FLOAT_EQ(bullet->GetTransform().Position().z, static_cast<float>(step));
    EXPECT_FLOAT_EQ(bullet->GetTransform().Position().y, 1.0f);
    EXPECT_FLOAT_EQ(flight.Distance(), static_cast<float>(step));
    EXPECT_EQ(flight.IsEnable(), true);
    if (step < 22) {
      EXPECT_FLOAT_EQ(bullet->GetTransform().LocalScale().x, templateScale) << "step " << step;
    } else {
      EXPECT_LT(bullet->GetTransform().LocalScale().x, templateScale) << "step " << step;
    }
  }
  Step();
  EXPECT_FALSE(bullet) << "removed in step 30";
}

// Fires at six blocks at once, each in its own lane, and records the step in which each bullet
// disappears. Power 4.8 counts as 4, so a hit leaves 100 - 4 = 96. A face at 10.5 lies between 10
// and 11 and is hit in step 11. A face at 29.5 would be reached in step 30, when the bullet is
// removed without doing damage, so that block keeps 100.
TEST_F(BulletTest, BlockTakesTruncatedPowerOnlyWithinTheRange) {
  struct Case {
    float ahead;
    int removedInStep;
    int hpAfter;
  };
  // A level-3 member's bullet power is 3 + 1.8; the block has 100 hit points. The end of each
  // step's segment counts, so a face exactly at 29 is still hit in step 29.
  const std::vector<Case> cases = {{0.5f, 1, 96},   {10.0f, 10, 96}, {10.5f, 11, 96},
                                   {28.5f, 29, 96}, {29.0f, 29, 96}, {29.5f, 30, 100}};
  std::string scene;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // Lanes are 3 apart and blocks 1 wide, so a bullet can only meet the block of its own lane.
    const float x = 3.0f * static_cast<float>(i);
    scene += (i ? "," : "") + GunJson("Gun" + std::to_string(i), x) + "," +
             BlockJson("Block" + std::to_string(i), x, cases[i].ahead, 100);
  }
  Build(scene);
  std::vector<engine::Ref<engine::SceneObject>> bullets;
  for (std::size_t i = 0; i < cases.size(); ++i) bullets.push_back(Fire("Gun" + std::to_string(i), 4.8f));
  // Zero means still flying. Only the first step that finds the Ref empty is stored; without the
  // check for 0 every later step would overwrite it.
  std::vector<int> removedIn(cases.size(), 0);
  // Runs one step past the last expected removal, so a bullet that goes a step late is recorded as
  // 31 and not left at 0.
  for (int step = 1; step <= 31; ++step) {
    Step();
    for (std::size_t i = 0; i < cases.size(); ++i) {
      if (!bullets[i] && removedIn[i] == 0) removedIn[i] = step;
    }
  }
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE("block " + std::to_string(cases[i].ahead) + " ahead");
    EXPECT_EQ(removedIn[i], cases[i].removedInStep);
    EXPECT_EQ(Get<Enemy>("Block" + std::to_string(i)).Hp(), cases[i].hpAfter);
  }
}

// Pair A has faces at 5 and 8, which fall into different steps. Pair B has thin blocks with faces
// at 5.2 and 5.6, both inside the segment from 5 to 6, so there the ray itself must pick the
// nearer one.
TEST_F(BulletTest, OnlyTheNearerOfTwoBlocksInLineIsHit) {
  // Far apart, and both inside the segment of one step.
  Build(GunJson("GunA", 0) + "," + BlockJson("NearA", 0, 5, 50) + "," + BlockJson("FarA", 0, 8, 50) + "," +
        GunJson("GunB", 4) + "," + BlockJson("NearB", 4, 5.2f, 50, 0.1f) + "," +
        BlockJson("FarB", 4, 5.6f, 50, 0.1f));
  engine::Ref<engine::SceneObject> first = Fire("GunA", 2.8f);
  engine::Ref<engine::SceneObject> second = Fire("GunB", 2.8f);
  Step(6);
  EXPECT_FALSE(first);
  EXPECT_FALSE(second);
  // Long enough for a bullet that had wrongly passed the near block to reach the far one or the
  // end of its range before the hit points are read.
  Step(30);
  // Power 2.8 counts as 2, so the near blocks end at 50 - 2 = 48.
  EXPECT_EQ(Get<Enemy>("NearA").Hp(), 48);
  EXPECT_EQ(Get<Enemy>("FarA").Hp(), 50);
  EXPECT_EQ(Get<Enemy>("NearB").Hp(), 48);
  EXPECT_EQ(Get<Enemy>("FarB").Hp(), 50);
  EXPECT_TRUE(Roots("Bullet").empty());
}

TEST_F(BulletTest, OtherCollidersAreFlownThroughAndMakeNoSound) {
  Build(SoundManagerJson() + "," + GunJson("Gun", 0) + "," +
        R"({"name": "Marker", "position": [0, 1, 3], "components": [{"type": "BoxCollider",
             "fields": {"isTrigger": true, "size": [1, 1, 0.2]}}]},
           {"name": "Member", "tag": "Friend", "position": [0, 1, 5], "components": [{"type": "BoxCollider",
             "fields": {"isTrigger": true, "size": [1, 1, 0.2]}}]},)" +
        BlockJson("Block", 0, 8, 10));
  engine::Ref<engine::SceneObject> bullet = Fire("Gun", 1.8f);
  // After seven steps the bullet is at z 7, beyond the marker at 3 and the member at 5 but short
  // of the block's face at 8. Step 8 ends exactly on that face and takes 1 hit point from 10.
  Step(7);
  ASSERT_TRUE(bullet) << "the marker and the member stopped it";
  EXPECT_FALSE(SoundPlayed(kHitSound));
  Step();
  EXPECT_FALSE(bullet);
  EXPECT_EQ(Get<Enemy>("Block").Hp(), 9);
  EXPECT_TRUE(SoundPlayed(kHitSound));
}

TEST_F(BulletTest, FireRateGateIsRaisedByOnePerBulletWithinTheRange) {
  const std::string gates = R"(
    {"name": "Near", "position": [0, 1, 4], "children": [{"name": "FireRateArea", "components": [
      {"type": "FireRate", "fields": {"fireRate": -2, "rateText": {"ref": "Near/FireRateArea", "component": "WorldText"}}},
      {"type": "WorldText"}, {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [2, 2, 0.2]}}]}]},
    {"name": "Decoy", "position": [4, 1, 10], "components": [
      {"type": "FireRate", "fields": {"fireRate": 1}},
      {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [2, 2, 0.2]}}]},
    {"name": "Far", "position": [4, 1, 29.6], "children": [{"name": "FireRateArea", "components": [
      {"type": "FireRate", "fields": {"fireRate": 3, "rateText": {"ref": "Far/FireRateArea", "component": "WorldText"}}},
      {"type": "WorldText"}, {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [2, 2, 0.2]}}]}]})";
  Build(SoundManagerJson() + "," + GunJson("Gun", 0) + "," + GunJson("FarGun", 4) + "," + gates);
  // These references stay usable through the test because bullets raise a gate without removing
  // it.
  FireRate& near = Get<FireRate>("Near/FireRateArea");
  FireRate& far = Get<FireRate>("Far/FireRateArea");
  // Both bullets leave the same muzzle before any step runs, so they reach the near gate together
  // in step 4. Each must count: -2 + 1 + 1 = 0.
  engine::Ref<engine::SceneObject> a = Fire("Gun", 9.8f);
  engine::Ref<engine::SceneObject> b = Fire("Gun", 9.8f);
  engine::Ref<engine::SceneObject> late = Fire("FarGun", 9.8f);
  Step(4);
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
  EXPECT_EQ(near.GetFireRate(), 0) << "each bullet adds exactly 1, whatever its power";
  EXPECT_EQ(Get<engine::WorldText>("Near/FireRateArea").Text(), "+0");
  EXPECT_TRUE(SoundPlayed(kHitSound));
  // Brings the total to 29 steps. The late bullet has then passed the decoy at z 10 and is still
  // short of the far gate, whose face is at 29.6 - 0.1 = 29.5.
  Step(25);
  ASSERT_TRUE(late) << "the decoy stopped it";
  Step();
  EXPECT_FALSE(late) << "a gate at the end of the range still takes the bullet";
  EXPECT_EQ(far.GetFireRate(), 3);
  EXPECT_EQ(Get<FireRate>("Decoy").GetFireRate(), 1)
      << "only a panel named FireRateArea is a gate to bullets";
}

TEST_F(BulletTest, DamageIsThePowerTruncatedTowardsZero) {
  struct Case {
    float power;
    int damage;
  };
  // Truncation goes towards zero, so -1.5 gives -1 and not -2. Converting a float outside the
  // range of int, or NaN, is undefined in C++; such powers must therefore be handled before the
  // cast, giving the nearest int limit or 0.
  const std::vector<Case> cases = {{4.8f, 4},
                                   {1.8f, 1},
                                   {0.99f, 0},
                                   {-1.5f, -1},
                                   {1e20f, std::numeric_limits<int>::max()},
                                   {-1e20f, std::numeric_limits<int>::min()},
                                   {std::nanf(""), 0}};
  Build(GunJson("Gun", 0));
  for (const Case& c : cases) {
    // No step runs here, so the power is already set when Shoot returns. The earlier bullets stay
    // at the muzzle, which Fire allows for by counting.
    engine::Ref<engine::SceneObject> bullet = Fire("Gun", c.power);
    EXPECT_EQ(bullet->GetComponent<BulletCollision>()->BulletPower(), c.damage) << "power " << c.power;
  }
}

}  // namespace
}  // namespace stagetest
