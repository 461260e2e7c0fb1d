// Guns: the contact queries relayed to the collider below, and a shot (bullet copy, recoil,
// shell casing, rotating part).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StageFixture.h"
#include "engine/core/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/gameplay/Bullet.h"
#include "game/gameplay/BulletCollision.h"
#include "game/gameplay/Enemy.h"
#include "game/gameplay/FriendCollider.h"
#include "game/gameplay/Gun.h"

namespace stagetest {
namespace {

using engine::Vec3;

// Degrees between two rotations.
float AngleTo(const engine::Quat& rotation, const Vec3& euler) {
  // Comparing rotations instead of Euler angles makes equal turns count as equal: 360 degrees
  // about x is 0 degrees away from none, which the full-turn check of the rotating part relies on.
  return engine::AngleBetween(rotation, engine::QuatFromEuler(euler));
}

// Tests build a gun with BuildGun and then reach it by path. TheGun and GunTransform look it up
// anew on each call and throw if the path or component is absent, so BuildGun has to come first.
class GunTest : public StageFixture {
 protected:
  // A gun inside a moved, turned holder, so that world and local placement differ.
  void BuildGun(const std::string& extraFields = "") {
    // The extra fields are spliced in directly after "bullet", so a non-empty string must start
    // with a comma. The Collider child has a FriendCollider but no box, so physics reports no
    // contacts for it and tests feed it contacts by hand. The Drum starts with a 20 degree roll so
    // that a test can see it being overwritten.
    Build(R"({"name": "Holder", "position": [2, 0, 5], "rotation": [0, 30, 0], "children": [
      {"name": "Gun", "position": [1, 0, 0], "components": [{"type": "Gun", "fields": {
        "collider": {"ref": "Holder/Gun/Collider", "component": "FriendCollider"},
        "bulletShotLocate": {"ref": "Holder/Gun/Muzzle"},
        "bullet": {"prefab": "Bullet/Bullet.prefab"})" +
          extraFields + R"(}}],
       "children": [
         {"name": "Collider", "tag": "Friend", "components": [{"type": "FriendCollider"}]},
         {"name": "Muzzle", "position": [0, 1, 0.5]},
         {"name": "Drum", "rotation": [0, 0, 20]}]}]})");
  }
  Gun& TheGun() { return Get<Gun>("Holder/Gun"); }
  engine::Transform& GunTransform() { return Object("Holder/Gun").GetTransform(); }
};

// Each kind of contact must turn exactly one query true, and clearing must turn them all false
// again. The gun keeps no answer of its own here: the contact goes to the FriendCollider and is
// read back through the gun.
TEST_F(GunTest, QueriesAnswerWhatTheColliderLastRecorded) {
  BuildGun();
  Build(R"({"name": "Other", "tag": "Friend", "components": [{"type": "BoxCollider"}]},
           {"name": "MergeStartArea", "components": [{"type": "BoxCollider"}]},
           {"name": "Block", "tag": "Enemy", "components": [{"type": "Enemy"}, {"type": "BoxCollider"}]},
           {"name": "Goal", "tag": "Enemy", "components": [{"type": "Enemy", "fields": {"isGoalBlock": true}},
                                                         {"type": "BoxCollider"}]})");
  Gun& gun = TheGun();
  FriendCollider& recorder = Get<FriendCollider>("Holder/Gun/Collider");
  using Query = bool (Gun::*)() const;
  // Pairs each contact with the one query it may switch on. "Goal" carries the Enemy tag and
  // component just like "Block", so isGoalBlock alone has to move the answer from EnemyHit to
  // GoalBlockHit.
  const std::vector<std::pair<std::string, Query>> cases = {{"Other", &Gun::PlayerHit},
                                                            {"MergeStartArea", &Gun::MergeAreaHit},
                                                            {"Block", &Gun::EnemyHit},
                                                            {"Goal", &Gun::GoalBlockHit}};
  const std::vector<Query> all = {&Gun::PlayerHit, &Gun::MergeAreaHit, &Gun::LevelUpGate, &Gun::EnemyHit,
                                  &Gun::GoalBlockHit};
  for (const auto& [contact, expected] : cases) {
    // The contact is handed over directly and no frame is run, so the recorder holds this contact
    // and nothing from the physics world.
    recorder.OnTriggerEnter(Get<engine::BoxCollider>(contact));
    for (Query query : all) EXPECT_EQ((gun.*query)(), query == expected) << "after touching " << contact;
    // Clearing through the gun must reach the recorder. It also keeps one contact's answer from
    // leaking into the next round.
    gun.ColliderStatusClear();
    for (Query query : all) EXPECT_FALSE((gun.*query)()) << "cleared after " << contact;
  }
  // A level-up is recorded by this call and not by a contact, which is why LevelUpGate is missing
  // from the table above.
  recorder.Evolution();
  for (Query query : all) EXPECT_EQ((gun.*query)(), query == &Gun::LevelUpGate);
}

// The collider reference is optional: clearing must be harmless without it and the queries must
// answer false.
TEST_F(GunTest, WithoutAColliderEveryQueryIsFalse) {
  Build(R"({"name": "Bare", "components": [{"type": "Gun"}]})");
  Gun& gun = Get<Gun>("Bare");
  gun.ColliderStatusClear();
  EXPECT_FALSE(gun.PlayerHit());
  EXPECT_FALSE(gun.MergeAreaHit());
  EXPECT_FALSE(gun.LevelUpGate());
  EXPECT_FALSE(gun.EnemyHit());
  EXPECT_FALSE(gun.GoalBlockHit());
  // With no muzzle assigned, the shot position falls back to the gun's own world position.
  EXPECT_EQ(gun.BulletShotPosition(), Object("Bare").GetTransform().Position());
}

TEST_F(GunTest, ShotPlacesATopLevelBulletAtTheMuzzleWithTheTemplateRotation) {
  BuildGun();
  // Read before the shot, because the muzzle is a child of the gun and the recoil moves it along.
  const Vec3 muzzle = Object("Holder/Gun/Muzzle").GetTransform().Position();
  EXPECT_EQ(TheGun().BulletShotPosition(), muzzle);
  TheGun().Shoot(3.8f);
  const std::vector<engine::SceneObject*> bullets = Roots("Bullet");
  ASSERT_EQ(bullets.size(), 1u);
  engine::SceneObject& bullet = *bullets[0];
  EXPECT_EQ(bullet.Parent(), nullptr);
  EXPECT_LT(glm::length(bullet.GetTransform().Position() - muzzle), 1e-5f);
  EXPECT_LT(AngleTo(bullet.GetTransform().Rotation(), Vec3(90, 0, 0)), 1e-3f)
      << "the template's, not the gun's";
  // The power 3.8 loses its fraction and becomes 3; rounding would give 4.
  EXPECT_EQ(bullet.GetComponent<BulletCollision>()->BulletPower(), 3);
  Step();
  // One step lasts 0.02 s and moves the bullet 1 unit, a speed of 50 units per second. The
  // holder's 30 degree turn would show up as an x offset if the flight followed the gun.
  EXPECT_LT(glm::length(bullet.GetTransform().Position() - (muzzle + Vec3(0, 0, 1))), 1e-5f)
      << "flies along world z whatever the gun's turn";
}

// The recoil takes 0.1 s to reach -10 degrees about local z and another 0.1 s to return. The
// frames are 0.05 s long so that checks land between, at and after those ends.
TEST_F(GunTest, RecoilTiltsTheGunAndBringsItBack) {
  BuildGun();
  TheGun().Shoot(1.8f);
  Frames(1, 0.05);
  const float halfway = AngleTo(GunTransform().LocalRotation(), Vec3(0));
  // The bounds only ask for a tilt that has begun and is not complete, so they don't tie the test
  // to an easing curve.
  EXPECT_GT(halfway, 0.5f);
  EXPECT_LT(halfway, 10.0f);
  Frames(1, 0.05);
  EXPECT_LT(AngleTo(GunTransform().LocalRotation(), Vec3(0, 0, -10)), 1e-3f);
  Frames(2, 0.05);
  EXPECT_LT(AngleTo(GunTransform().LocalRotation(), Vec3(0)), 1e-3f);
  // A shot during the return tilts it again from where it is, and it still comes back.
  TheGun().Shoot(1.8f);
  // 0.15 s is 0.1 s of tilting plus half of the return, so the next shot starts from a gun that is
  // still tilted. If that pose were taken as the rest pose, the final check against zero would
  // fail.
  Frames(1, 0.15);
  TheGun().Shoot(1.8f);
  Frames(1, 0.1);
  EXPECT_LT(AngleTo(GunTransform().LocalRotation(), Vec3(0, 0, -10)), 1e-3f);
  Frames(2, 0.1);
  EXPECT_LT(AngleTo(GunTransform().LocalRotation(), Vec3(0)), 1e-3f);
}

TEST_F(GunTest, ShellCaseIsThrownFromTheGunAndRemovedAfterOneSecond) {
  BuildGun(R"(, "shellCasePrefab": {"prefab": "Bullet/ShellCase.prefab"})");
  const Vec3 gunPosition = GunTransform().Position();
  TheGun().Shoot(1.8f);
  std::vector<engine::SceneObject*> shells = Roots("ShellCase");
  ASSERT_EQ(shells.size(), 1u);
  // A Ref tests false once its object is destroyed, whereas the raw pointer from Roots would
  // dangle by the end of the test.
  engine::Ref<engine::SceneObject> shell = shells[0];
  EXPECT_LT(glm::length(shell->GetTransform().Position() - gunPosition), 1e-5f);
  // The impulse shows in the velocity only after a physics step; 8 / 2 kg gives 4 units per second
  // on x and y.
  Step();
  // An impulse of (8, 8, 0) on a body of 2 kg.
  const Vec3 velocity = shell->GetComponent<engine::Rigidbody>()->Velocity();
  EXPECT_NEAR(velocity.x, 4.0f, 1e-3f);
  EXPECT_NEAR(velocity.y, 4.0f, 1e-3f);
  EXPECT_NEAR(velocity.z, 0.0f, 1e-3f);
  // The member's next level puts this gun away; its casing still goes.
  Object("Holder/Gun").SetActive(false);
  // The step above plus 8 frames of 0.1 s makes 0.82 s, still short of 1 s. The 3 frames after the
  // check bring it to 1.12 s. The removal therefore can't depend on the gun being active.
  Frames(8, 0.1);
  EXPECT_TRUE(shell) << "gone before 1 s";
  Frames(3, 0.1);
  EXPECT_FALSE(shell);
}

TEST_F(GunTest, RotatingPartTurnsTenDegreesPerShotAboutItsLocalX) {
  BuildGun(R"(, "rotateObject": {"ref": "Holder/Gun/Drum"})");
  engine::Transform& drum = Object("Holder/Gun/Drum").GetTransform();
  // No frame runs inside the loop, so the turn must be applied within Shoot itself. The expected
  // angle is 10 times the shot number: 10 after the first, 360 after the last.
  for (int shot = 1; shot <= 36; ++shot) {
    TheGun().Shoot(1.8f);
    // The angles are written whole, so the authored roll is replaced.
    ASSERT_LT(AngleTo(drum.LocalRotation(), Vec3(10.0f * static_cast<float>(shot), 0, 0)), 1e-2f)
        << "shot " << shot;
  }
  EXPECT_LT(AngleTo(drum.LocalRotation(), Vec3(0)), 1e-2f) << "36 shots: a full turn";
  // Each shot leaves its own bullet, and with no frame run none of them has had time to move or
  // go.
  EXPECT_EQ(Roots("Bullet").size(), 36u);
  EXPECT_TRUE(Roots("ShellCase").empty()) << "no casing template, no casing";
}

// "Empty" names no template at all, while "Blank" names one whose copy is unusable as a bullet.
// Each shot must log one error naming its gun, and the second must also name the template.
TEST_F(GunTest, MissingOrBrokenBulletTemplateIsReportedAndSkipped) {
  Build(R"({"name": "Empty", "components": [{"type": "Gun"}]},
           {"name": "Blank", "components": [{"type": "Gun", "fields": {"bullet": {"prefab": "Bullet/Blank.prefab"}}}]})");
  // Created after Build, so that only lines logged by the two shots are compared.
  engine::LogRecorder log;
  Get<Gun>("Empty").Shoot(1.8f);
  Get<Gun>("Blank").Shoot(1.8f);
  EXPECT_THAT(log.Texts(engine::LogLevel::Error),
              ::testing::ElementsAre(::testing::HasSubstr("Empty: no bullet template"),
                                     ::testing::AllOf(::testing::HasSubstr("Blank"),
                                                      ::testing::HasSubstr("Bullet/Blank.prefab"))));
  // The one root that remains is the gun object, itself named "Blank"; a copy left behind under
  // that name would make two.
  EXPECT_TRUE(Roots("Blank").size() == 1u) << "the copy without a flight is removed";
  Step();
}

}  // namespace
}  // namespace stagetest
