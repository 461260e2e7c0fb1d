// Rigid bodies: forces and impulses, gravity, drag, kinematic bodies following their object.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"

namespace physicstest {
namespace {

using engine::ForceMode;
using engine::Vec3;

// Sets up bodies with known mass and speed, advances the world by fixed 0.02 s steps and compares
// velocity and position with values from simple mechanics. The shared helper turns gravity off, so
// a test sees just the push, drag or contact it adds itself, and gravity is switched on where it
// is the subject. Changes made through a body or its transform are followed by a step before their
// effect is read, except the velocity kept while a body is out of the world, which must be
// readable at once.
class RigidbodyTest : public PhysicsFixture {
 protected:
  // A 2 kg ball floating free (no gravity), in the world.
  engine::Rigidbody& MakeBall(const std::string& name = "Ball", const Vec3& at = Vec3(0)) {
    engine::SceneObject& ball = Make(name, at);
    engine::Rigidbody& body = AddBody(ball, false, false);
    body.SetMass(2.0f);
    AddSphere(ball, 0.5f);
    return body;
  }
};

struct PushCase {
  const char* name;
  ForceMode mode;
  // An impulse in N·s, a velocity change in m/s or a force in newtons, depending on the mode.
  Vec3 push;
  Vec3 velocityAfterOneStep;  // for a 2 kg body over a 0.02 s step
};

class PushTest : public RigidbodyTest, public ::testing::WithParamInterface<PushCase> {};

TEST_P(PushTest, ChangesVelocityByTheModesRule) {
  const PushCase& push = GetParam();
  engine::Rigidbody& body = MakeBall();
  body.AddForce(push.push, push.mode);
  Step();
  const Vec3 velocity = body.Velocity();
  EXPECT_NEAR(velocity.x, push.velocityAfterOneStep.x, 1e-4f);
  EXPECT_NEAR(velocity.y, push.velocityAfterOneStep.y, 1e-4f);
  EXPECT_NEAR(velocity.z, push.velocityAfterOneStep.z, 1e-4f);
  Step();  // forces last one step; impulses are not repeated
  // With no drag and no gravity the velocity must stay as it was; a force that lingered would add
  // another 1 m/s.
  EXPECT_NEAR(glm::length(body.Velocity() - velocity), 0.0f, 1e-4f);
}

// Impulse: 4 / 2 kg = 2 m/s. VelocityChange ignores the mass, so 3 stays 3. Force: 100 / 2 kg *
// 0.02 s = 1 m/s.
INSTANTIATE_TEST_SUITE_P(
    Modes, PushTest,
    ::testing::Values(PushCase{"Impulse", ForceMode::Impulse, Vec3(4, 0, 0), Vec3(2, 0, 0)},
                      PushCase{"VelocityChange", ForceMode::VelocityChange, Vec3(0, 3, 0), Vec3(0, 3, 0)},
                      PushCase{"Force", ForceMode::Force, Vec3(0, 0, 100), Vec3(0, 0, 1)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RigidbodyTest, ImpulseMovesTheObjectAndItsTransform) {
  engine::Rigidbody& body = MakeBall();
  body.AddForce(Vec3(0, 0, 20), ForceMode::Impulse);  // 10 m/s
  Step(50);
  // 20 / 2 kg gives 10 m/s, and 50 steps make one second, so the transform must have travelled 10
  // units.
  EXPECT_NEAR(body.GetTransform().Position().z, 10.0f, 1e-3f);
  EXPECT_NEAR(body.Velocity().z, 10.0f, 1e-4f);
}

TEST_F(RigidbodyTest, TorqueImpulseSpinsUnlessRotationIsFrozen) {
  engine::Rigidbody& spinning = MakeBall("Spinning", Vec3(-5, 0, 0));
  engine::Rigidbody& frozen = MakeBall("Frozen", Vec3(5, 0, 0));
  frozen.SetFreezeRotation(true);
  spinning.AddTorque(Vec3(0, 1, 0), ForceMode::Impulse);
  frozen.AddTorque(Vec3(0, 1, 0), ForceMode::Impulse);
  Step(5);
  // These bounds prove that the ball turns, not how fast; the frozen one gets the same impulse and
  // must not turn at all.
  EXPECT_GT(spinning.AngularVelocity().y, 0.1f);
  EXPECT_GT(engine::AngleBetween(spinning.GetTransform().Rotation(), engine::kIdentityRotation), 1.0f);
  EXPECT_FLOAT_EQ(frozen.AngularVelocity().y, 0.0f);
}

TEST_F(RigidbodyTest, GravityAcceleratesBodiesThatUseIt) {
  engine::Rigidbody& falling = MakeBall("Falling", Vec3(-5, 0, 0));
  falling.SetUseGravity(true);
  engine::Rigidbody& floating = MakeBall("Floating", Vec3(5, 0, 0));
  Step(50);  // one second
  EXPECT_NEAR(falling.Velocity().y, -9.81f, 1e-3f);
  // Free fall covers about 4.9 units in a second; stepwise integration differs slightly from that,
  // so the check is a bound rather than a value.
  EXPECT_LT(falling.GetTransform().Position().y, -4.5f);
  EXPECT_FLOAT_EQ(floating.GetTransform().Position().y, 0.0f);

  // The body is already in the world and moving, so the new gravity has to reach it there: 2 m/s²
  // for one second adds 2 m/s along z.
  world.SetGravity(Vec3(0, 0, 2));
  Step(50);
  EXPECT_NEAR(falling.Velocity().z, 2.0f, 1e-3f);
}

TEST_F(RigidbodyTest, DragShrinksVelocityEachStep) {
  engine::Rigidbody& body = MakeBall();
  body.SetDrag(5.0f);
  body.SetVelocity(Vec3(1, 0, 0));
  Step(2);
  // An exponential decay would give about 0.819 instead of 0.81, far outside the tolerance.
  EXPECT_NEAR(body.Velocity().x, 0.9f * 0.9f, 1e-5f);  // 1 - 5 × 0.02 per step
}

TEST_F(RigidbodyTest, KinematicBodyFollowsItsObjectAndPushesDynamicOnes) {
  engine::SceneObject& paddle = Make("Paddle", Vec3(0, 0, 0));
  engine::Rigidbody& kinematic = AddBody(paddle, true);
  AddBox(paddle, Vec3(1, 1, 1));
  engine::Rigidbody& ball = MakeBall("Ball", Vec3(0, 0, 1.2f));
  Step(5);
  EXPECT_FLOAT_EQ(paddle.GetTransform().Position().y, 0.0f);  // no gravity on kinematic bodies
  // The paddle's front is at 0.5 and the ball's near side at 0.7, so the first moves close the gap
  // and later ones push. Moving before each step matters: the body's velocity comes from how far
  // its object went since the last one.
  for (int i = 0; i < 10; ++i) {
    paddle.GetTransform().Translate(Vec3(0, 0, 0.1f));
    Step();
  }
  EXPECT_NEAR(kinematic.Velocity().z, 5.0f, 1e-3f);  // 0.1 per 0.02 s
  EXPECT_GT(ball.Velocity().z, 1.0f);
  EXPECT_FLOAT_EQ(paddle.GetTransform().Position().z, 1.0f);  // never moved by the contact
}

TEST_F(RigidbodyTest, VelocityIsKeptWhileOutOfTheWorld) {
  engine::Rigidbody& body = MakeBall();
  body.SetVelocity(Vec3(0, 0, 3));
  body.Owner().SetActive(false);
  EXPECT_FALSE(body.IsInWorld());
  // The velocity must be answered, and the impulse below accepted, while the simulation does not
  // hold the body.
  EXPECT_EQ(body.Velocity(), Vec3(0, 0, 3));
  body.AddForce(Vec3(0, 0, 2), ForceMode::Impulse);  // 2 kg: +1 m/s
  body.Owner().SetActive(true);
  Step();
  EXPECT_NEAR(body.Velocity().z, 4.0f, 1e-4f);
}

TEST_F(RigidbodyTest, SwitchingToKinematicStopsTheSimulationMovingIt) {
  engine::Rigidbody& body = MakeBall();
  body.SetUseGravity(true);
  Step(10);
  const float y = body.GetTransform().Position().y;
  ASSERT_LT(y, 0.0f);
  body.SetKinematic(true);
  Step(10);
  // Exact to float precision: neither gravity nor the speed gained while falling may move the body
  // while it is kinematic.
  EXPECT_FLOAT_EQ(body.GetTransform().Position().y, y);
  body.SetKinematic(false);
  Step(10);
  // Gravity is not set again, so switching back is enough for the body to fall on.
  EXPECT_LT(body.GetTransform().Position().y, y);
}

}  // namespace
}  // namespace physicstest
