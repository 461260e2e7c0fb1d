// Ray queries: nearest hit, rays starting inside or on a surface, triggers, the segment's end,
// bullets that must never pass through a box, and the static shortcut.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "PhysicsFixture.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"

namespace physicstest {
namespace {

using engine::RaycastHit;
using engine::Vec3;

// Each test places shapes at chosen coordinates through the fixture, casts a ray along +z and
// compares owner, distance, point or normal with values worked out by hand. Colliders can be hit
// as soon as they are added, so most tests cast without stepping; a step is needed once an object
// has been moved or the simulation has to carry it. Two parameterised suites vary where a segment
// starts or ends and the phase of a bullet's steps, since those are the places where a hit could
// be lost. The last test goes through the static functions, which act on whichever world the
// runtime currently holds.
class RaycastTest : public PhysicsFixture {};

// Unit length along +z, so a hit's distance is simply its z minus the origin's z.
const Vec3 kForward(0, 0, 1);

TEST_F(RaycastTest, NearerOfTwoBoxesWinsWhateverTheirJoiningOrder) {
  for (bool farFirst : {true, false}) {
    // The names follow the joining order, not the distance: in the second round "Far" stands at z
    // = 4 and "Near" at z = 8, so the winner swaps and a result that depended on order would fail
    // in one of the rounds.
    engine::SceneObject& far = Make("Far", Vec3(0, 0, farFirst ? 8 : 4));
    AddBox(far);
    engine::SceneObject& near = Make("Near", Vec3(0, 0, farFirst ? 4 : 8));
    AddBox(near);
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast(Vec3(0), kForward, 20.0f, hit));
    EXPECT_EQ(&hit.collider->Owner(), farFirst ? &near : &far);
    // The nearer unit box is centred on z = 4, so its front face is at 4 - 0.5 = 3.5, and the
    // normal points back towards the origin.
    EXPECT_FLOAT_EQ(hit.distance, 3.5f);
    EXPECT_FLOAT_EQ(hit.point.z, 3.5f);
    EXPECT_FLOAT_EQ(hit.normal.z, -1.0f);
    // Both boxes must go before the next round; a leftover at z = 4 would coincide with the new
    // nearer one and make the owner ambiguous.
    engine::Destroy(far);
    engine::Destroy(near);
  }
}

TEST_F(RaycastTest, RayStartingInsideAColliderDoesNotReportIt) {
  engine::SceneObject& around = Make("Around", Vec3(0, 0, 0));
  AddBox(around, Vec3(2.0f));
  engine::SceneObject& ahead = Make("Ahead", Vec3(0, 0, 5));
  AddSphere(ahead, 1.0f);
  RaycastHit hit;
  // The surrounding box spans z from -1 to 1 and the ray starts at 0.5. Its exit face at z = 1
  // must not count, so the answer is the sphere's front at 5 - 1 = 4, which is 3.5 away.
  ASSERT_TRUE(world.Raycast(Vec3(0, 0, 0.5f), kForward, 10.0f, hit));
  EXPECT_EQ(&hit.collider->Owner(), &ahead);
  EXPECT_FLOAT_EQ(hit.distance, 3.5f);
  // The list query has to leave out the surrounding box too, or the two queries would disagree.
  const std::vector<RaycastHit> all = world.RaycastAll(Vec3(0, 0, 0.5f), kForward, 10.0f);
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(&all[0].collider->Owner(), &ahead);
  // Deep inside the sphere as well: nothing else ahead.
  EXPECT_FALSE(world.Raycast(Vec3(0, 0, 5), kForward, 10.0f, hit));
}

TEST_F(RaycastTest, TriggersAreHitByDefaultAndSkippedWhenAsked) {
  engine::SceneObject& gate = Make("Gate", Vec3(0, 0, 2));
  AddBox(gate, Vec3(1.0f), true);
  engine::SceneObject& wall = Make("Wall", Vec3(0, 0, 6));
  AddBox(wall);
  RaycastHit hit;
  ASSERT_TRUE(world.Raycast(Vec3(0), kForward, 10.0f, hit));
  EXPECT_EQ(&hit.collider->Owner(), &gate);
  // Same ray as before: the gate's face at 1.5 is nearer than the wall's at 5.5, so the wall can
  // win only if the trigger is skipped rather than treated as a blocker.
  ASSERT_TRUE(world.Raycast(Vec3(0), kForward, 10.0f, hit, engine::QueryTriggers::Ignore));
  EXPECT_EQ(&hit.collider->Owner(), &wall);
  EXPECT_EQ(world.RaycastAll(Vec3(0), kForward, 10.0f).size(), 2u);
  EXPECT_EQ(world.RaycastAll(Vec3(0), kForward, 10.0f, engine::QueryTriggers::Ignore).size(), 1u);
}

TEST_F(RaycastTest, RaycastAllListsEveryColliderNearestFirst) {
  // Joined as 9, 3, 6, which is neither ascending nor descending, so the expected 2.5, 5.5, 8.5
  // can come only from sorting by distance.
  for (int z : {9, 3, 6}) AddBox(Make("Box" + std::to_string(z), Vec3(0, 0, static_cast<float>(z))));
  const std::vector<RaycastHit> all = world.RaycastAll(Vec3(0), kForward, 100.0f);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_FLOAT_EQ(all[0].distance, 2.5f);
  EXPECT_FLOAT_EQ(all[1].distance, 5.5f);
  EXPECT_FLOAT_EQ(all[2].distance, 8.5f);
}

// Where the segment ends or starts on a surface. The end is inclusive: a face exactly at
// maxDistance is hit there; a face just beyond is not.
struct EdgeCase {
  // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
  // or underscores.
  const char* name;
  float originZ;
  float maxDistance;
  bool hit;
  // Compared only when a hit is expected; the rows that expect a miss carry 0 here.
  float distance;
};

class RaySegmentEndTest : public PhysicsFixture, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(RaySegmentEndTest, FollowsTheDocumentedRuleForEveryShape) {
  const EdgeCase& edge = GetParam();
  // Each shape spans z in [11.75, 12.75] on its own lane.
  AddBox(Make("Box", Vec3(0, 0, 12.25f)));
  // Lanes are 4 apart and the shapes reach 0.5 sideways, so a ray meets just the shape of its own
  // lane.
  AddSphere(Make("Sphere", Vec3(4, 0, 12.25f)), 0.5f);
  auto* capsule = Make("Capsule", Vec3(8, 0, 12.25f)).AddComponent<engine::CapsuleCollider>();
  capsule->SetRadius(0.5f);
  // With radius 0.5 a height of 1 leaves no straight part between the caps, so along its centre
  // line the capsule spans the same z range as the box and the sphere.
  capsule->SetHeight(1.0f);
  capsule->SetDirection(2);
  for (float x : {0.0f, 4.0f, 8.0f}) {
    RaycastHit hit;
    const bool found = world.Raycast(Vec3(x, 0, edge.originZ), kForward, edge.maxDistance, hit);
    EXPECT_EQ(found, edge.hit) << "lane x=" << x;
    // The expectation above has already reported a mismatch, and a missed cast leaves no distance
    // worth comparing.
    if (found && edge.hit) {
      // Floats near 1011.75, the long ray's distance, are about 6e-5 apart, so the tolerance
      // allows roughly three such steps.
      EXPECT_NEAR(hit.distance, edge.distance, 2e-4f) << "lane x=" << x;
    }
  }
}

// The front face is at 11.75 and the back face at 12.75. From 10.75 a length of 1 ends exactly on
// the front and hits; from 10.74 it ends at 11.74 and misses. Starting on the front face is a hit
// at distance 0, even with zero length, while starting inside or on the back face heading out is a
// miss.
INSTANTIATE_TEST_SUITE_P(Edges, RaySegmentEndTest,
                         ::testing::Values(EdgeCase{"EndExactlyOnTheFace", 10.75f, 1.0f, true, 1.0f},
                                           EdgeCase{"EndJustShortOfTheFace", 10.74f, 1.0f, false, 0.0f},
                                           EdgeCase{"EndJustPastTheFace", 10.76f, 1.0f, true, 0.99f},
                                           EdgeCase{"StartOnTheFaceHeadingIn", 11.75f, 1.0f, true, 0.0f},
                                           EdgeCase{"StartJustInside", 11.8f, 1.0f, false, 0.0f},
                                           EdgeCase{"StartDeepInside", 12.25f, 5.0f, false, 0.0f},
                                           EdgeCase{"StartOnTheBackFaceHeadingOut", 12.75f, 1.0f, false,
                                                    0.0f},
                                           EdgeCase{"ZeroLengthOnTheFace", 11.75f, 0.0f, true, 0.0f},
                                           EdgeCase{"LongRay", -1000.0f, 2000.0f, true, 1011.75f}),
                         [](const auto& info) { return std::string(info.param.name); });

// A bullet advancing one unit per step and casting over the unit it covers must hit a one-unit
// box whatever the phase of its steps against the box's faces.
class NoTunnellingTest : public PhysicsFixture, public ::testing::WithParamInterface<float> {};

TEST_P(NoTunnellingTest, BulletHitsTheFrontFace) {
  AddBox(Make("Block", Vec3(0, 0, 12.25f)));
  auto* capsule = Make("Post", Vec3(3, 0, 12.25f)).AddComponent<engine::CapsuleCollider>();
  capsule->SetRadius(0.5f);
  capsule->SetHeight(1.0f);
  capsule->SetDirection(2);
  // The lanes pass through the middle of the box, close to its side at x = 0.5, and through the
  // middle of the capsule.
  for (float x : {0.0f, 0.4f, 3.0f}) {
    Vec3 position(x, 0, GetParam());
    bool hitFront = false;
    // Thirty casts cover 30 units, well past the back face at 12.75 from any of the start offsets.
    // If the front is missed the next cast starts inside, which is not reported, so the loop ends
    // without a hit.
    for (int move = 0; move < 30 && !hitFront; ++move) {
      RaycastHit hit;
      if (world.Raycast(position, kForward, 1.0f, hit)) {
        EXPECT_NEAR(hit.point.z, 11.75f, 1e-3f);
        hitFront = true;
      }
      // The next cast begins where this one ended. With offset 0.7499 one cast stops at 11.7499,
      // just short of the face, and the following one must hit it after 0.0001.
      position.z += 1.0f;
    }
    EXPECT_TRUE(hitFront) << "lane x=" << x << " passed through at start offset " << GetParam();
  }
}

// The values crowd around 0.75, the offset at which a cast ends exactly on the face at 11.75, and
// around whole numbers.
INSTANTIATE_TEST_SUITE_P(StartOffsets, NoTunnellingTest,
                         ::testing::Values(0.0f, 0.0001f, 0.001f, 0.01f, 0.25f, 0.5f, 0.7f, 0.74f, 0.7499f,
                                           0.75f, 0.7501f, 0.755f, 0.76f, 0.9f, 0.99f, 0.999f, 0.9999f,
                                           -0.0001f, -0.25f, 0.3333333f));

TEST_F(RaycastTest, SeesScaleRotationAndParentsOfTheObject) {
  engine::SceneObject& parent = Make("Parent", Vec3(0, 0, 10));
  parent.GetTransform().SetLocalScale(Vec3(2.0f));
  engine::SceneObject& child = Make("Child", Vec3(0, 0, 10), &parent);
  child.GetTransform().SetLocalEulerAngles(Vec3(0, 45, 0));
  engine::BoxCollider& box = AddBox(child);
  box.SetCenter(Vec3(0, 0, -0.25f));  // in the child's scaled axes: half a unit back along its forward
  RaycastHit hit;
  ASSERT_TRUE(world.Raycast(Vec3(0), kForward, 20.0f, hit));
  // A 2 × 2 × 2 box turned 45° about y around centre (-s/2, 0, 10 - s/2): the ray along x = 0
  // enters through the face of the box's local +x axis, (s, 0, -s).
  const float s = std::sqrt(0.5f);
  const Vec3 centre(-0.5f * s, 0, 10 - 0.5f * s);
  EXPECT_NEAR(hit.normal.x, s, 1e-4f);
  EXPECT_NEAR(hit.normal.z, -s, 1e-4f);
  // The hit lies on a face one unit from the centre, half the box's width of 2 once the parent's
  // scale is applied.
  EXPECT_NEAR(glm::dot(hit.point - centre, hit.normal), 1.0f, 1e-4f);
  // Since s * s = 0.5, 0.5 * s equals 0.25 / s, so the distance is 10 - 1 / s, about 8.586.
  EXPECT_NEAR(hit.distance, 10 - 0.5f * s - 0.75f / s, 1e-4f);

  // Moving the parent moves the collider, from the next step on.
  parent.GetTransform().SetPosition(Vec3(0, 0, 30));
  // Until a step runs, the cast still finds the collider at its old place, about 8.586 away;
  // afterwards it is 20 further, about 28.586.
  ASSERT_TRUE(world.Raycast(Vec3(0), kForward, 100.0f, hit));
  EXPECT_LT(hit.distance, 10.0f);
  Step();
  ASSERT_TRUE(world.Raycast(Vec3(0), kForward, 100.0f, hit));
  EXPECT_GT(hit.distance, 20.0f);
}

TEST_F(RaycastTest, HitsABodyWhereTheSimulationPutIt) {
  engine::SceneObject& ball = Make("Ball", Vec3(0, 0, 5));
  engine::Rigidbody& body = AddBody(ball, false, false);
  AddSphere(ball, 0.5f);
  body.SetVelocity(Vec3(0, 0, 10));
  Step(10);  // 2 units further
  RaycastHit hit;
  ASSERT_TRUE(world.Raycast(Vec3(0), kForward, 20.0f, hit));
  // Ten steps of 0.02 s at 10 units per second carry the centre from 5 to 7, and the sphere's
  // front lies 0.5 before that.
  EXPECT_NEAR(hit.distance, 6.5f, 1e-3f);
  EXPECT_NEAR(ball.GetTransform().Position().z, 7.0f, 1e-3f);
}

TEST_F(RaycastTest, RejectsUnusableRays) {
  AddBox(Make("Box", Vec3(0, 0, 3)));
  RaycastHit hit;
  EXPECT_FALSE(world.Raycast(Vec3(0), Vec3(0), 10.0f, hit));
  EXPECT_FALSE(world.Raycast(Vec3(0), kForward, -1.0f, hit));
  // NaN compares false with everything, so a test for a negative length alone would let it
  // through.
  EXPECT_FALSE(world.Raycast(Vec3(0), kForward, std::numeric_limits<float>::quiet_NaN(), hit));
  EXPECT_FALSE(world.Raycast(Vec3(std::numeric_limits<float>::quiet_NaN()), kForward, 10.0f, hit));
  // An unnormalised direction is normalised; an unlimited ray reaches the box.
  ASSERT_TRUE(world.Raycast(Vec3(0), Vec3(0, 0, 7), engine::kUnlimitedDistance, hit));
  // The distance stays in world units: 2.5, not 2.5 / 7, which an unnormalised direction would
  // give.
  EXPECT_FLOAT_EQ(hit.distance, 2.5f);
}

TEST_F(RaycastTest, StaticShortcutReachesTheCurrentRuntimesWorld) {
  AddBox(Make("Box", Vec3(0, 0, 3)));
  RaycastHit hit;
  ASSERT_TRUE(engine::Physics::Raycast(Vec3(0), kForward, 10.0f, hit));
  EXPECT_FLOAT_EQ(hit.distance, 2.5f);
  EXPECT_EQ(engine::Physics::RaycastAll(Vec3(0), kForward, 10.0f).size(), 1u);
  engine::Physics::SetGravity(Vec3(0, -1, 0));
  EXPECT_EQ(world.Gravity(), Vec3(0, -1, 0));
  // The box is still in the fixture's world, but with none set on the runtime the static call
  // answers with a miss instead of failing.
  runtime.SetPhysics(nullptr);
  EXPECT_FALSE(engine::Physics::Raycast(Vec3(0), kForward, 10.0f, hit));
  EXPECT_EQ(engine::Physics::World(), nullptr);
}

}  // namespace
}  // namespace physicstest
