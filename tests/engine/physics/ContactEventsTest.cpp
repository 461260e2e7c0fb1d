// Solid contacts: which pairs report, what a Collision carries, and a body coming to rest.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "PhysicsFixture.h"

namespace physicstest {
namespace {

using engine::Vec3;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Bodies, colliders and recorders come from PhysicsFixture; only the floor is shared by these
// tests. Objects without a recorder take part in contacts but write nothing to the log.
class ContactEventsTest : public PhysicsFixture {
 protected:
  // A 10 × 1 × 10 floor whose top is at y = 0.
  engine::SceneObject& MakeFloor() {
    engine::SceneObject& floor = Make("Floor", Vec3(0, -0.5f, 0));
    AddBox(floor, Vec3(10, 1, 10));
    return floor;
  }
};

TEST_F(ContactEventsTest, SolidsWithoutADynamicBodyAreSilent) {
  // Overlapping static boxes, a code-moved box and a kinematic body: no pair has a dynamic body.
  engine::SceneObject& a = Make("A", Vec3(0, 0, 0));
  // Boxes default to one unit, so A spans x from -0.5 to 0.5 and B, centred at 0.5, overlaps half
  // of it from the first step.
  AddBox(a);
  Record(a);
  engine::SceneObject& b = Make("B", Vec3(0.5f, 0, 0));
  AddBox(b);
  Record(b);
  engine::SceneObject& moved = Make("Moved", Vec3(3, 0, 0));
  AddBox(moved);
  Record(moved);
  // Spans y from 0 to 1, so it cuts into the upper halves of A and B without being moved.
  engine::SceneObject& kinematic = Make("Kinematic", Vec3(0, 0.5f, 0));
  AddBody(kinematic, true);
  AddBox(kinematic);
  Record(kinematic);
  for (int i = 0; i < 4; ++i) {
    // Four moves of 0.75 take the box from x = 3 through 2.25, 1.5 and 0.75 to 0, first up to B
    // and finally exactly onto A.
    moved.GetTransform().Translate(Vec3(-0.75f, 0, 0));
    Step();
  }
  EXPECT_THAT(TakeLog(), IsEmpty());
  // An empty log could also mean that hooks were merely withheld; a pair count of zero shows the
  // world tracks no pair for these overlaps at all.
  EXPECT_EQ(world.PairCount(), 0u);
}

TEST_F(ContactEventsTest, FallingBodyLandsWithEnterThenStaysAtRest) {
  engine::SceneObject& floor = MakeFloor();
  ContactRecorder& floorRecorder = Record(floor);
  engine::SceneObject& crate = Make("Crate", Vec3(0, 2, 0));
  engine::Rigidbody& body = AddBody(crate);
  AddBox(crate);
  ContactRecorder& crateRecorder = Record(crate);

  int landedAt = 0;
  // Zero serves as "not landed yet" because Step() raises the counter before its frame, making the
  // first real step 1. The loop ends on the landing step itself, so no stay can follow the two
  // enters in the log.
  for (int i = 0; i < 100 && landedAt == 0; ++i) {
    Step();
    if (!crateRecorder.collisions.empty()) landedAt = step;
  }
  ASSERT_GT(landedAt, 0) << "the crate never touched the floor";
  EXPECT_LT(crate.GetTransform().Position().y, 2.0f);
  EXPECT_THAT(TakeLog(), ElementsAre(std::to_string(landedAt) + ":Floor.CollisionEnter(Crate)",
                                     std::to_string(landedAt) + ":Crate.CollisionEnter(Floor)"));

  // A reference into the recorder's vector: a further step may append and reallocate, and the
  // clear() below ends it, so every use has to come before that.
  const engine::Collision& landing = crateRecorder.collisions.front();
  EXPECT_EQ(landing.object, &floor);
  EXPECT_EQ(landing.collider, floor.GetComponent<engine::BoxCollider>());
  EXPECT_EQ(landing.ownCollider, crate.GetComponent<engine::BoxCollider>());
  // The floor has a collider but no body, which is a normal state for the other side of a contact.
  EXPECT_EQ(landing.rigidbody, nullptr);
  // Relative velocity is the other object's minus the receiver's. The crate's underside starts at
  // 1.5, so under a gravity of about 9.8 it lands at roughly -5.4, and 0 - (-5.4) is positive.
  EXPECT_GT(landing.relativeVelocity.y, 4.0f);  // the floor comes up at the falling crate
  ASSERT_FALSE(landing.contacts.empty());
  for (const engine::ContactPoint& contact : landing.contacts) {
    EXPECT_NEAR(contact.normal.y, 1.0f, 1e-3f);  // from the floor towards the crate
    EXPECT_NEAR(contact.point.y, 0.0f, 0.05f);
  }
  // The same contact from the other side: the other body is now the crate's, and both the normal
  // and the relative velocity change sign.
  const engine::Collision& seenByFloor = floorRecorder.collisions.front();
  EXPECT_EQ(seenByFloor.rigidbody, &body);
  EXPECT_NEAR(seenByFloor.contacts.front().normal.y, -1.0f, 1e-3f);
  EXPECT_FLOAT_EQ(seenByFloor.relativeVelocity.y, -landing.relativeVelocity.y);

  // Resting: one stay per step on each side, never an exit.
  crateRecorder.collisions.clear();
  // 150 steps with two recorders must give 300 lines. Those 3 seconds are long enough for a
  // resting body to settle, so this also demands that stays go on while nothing moves.
  Step(150);
  std::vector<std::string> rest = TakeLog();
  ASSERT_EQ(rest.size(), 300u);
  for (const std::string& line : rest) EXPECT_NE(line.find("CollisionStay"), std::string::npos) << line;
  EXPECT_NEAR(crate.GetTransform().Position().y, 0.5f, 0.02f);
}

TEST_F(ContactEventsTest, LiftedBodyExitsOnce) {
  MakeFloor();
  // Half the box height above the floor, so the crate starts in contact and does not have to fall
  // first.
  engine::SceneObject& crate = Make("Crate", Vec3(0, 0.5f, 0));
  AddBody(crate);
  AddBox(crate);
  Record(crate);
  Step(3);
  // Discards the enter and stays of steps 1 to 3, leaving only what the teleport causes.
  TakeLog();
  crate.GetTransform().SetPosition(Vec3(0, 5, 0));  // a teleport by code
  // The exit belongs to step 4, the first after the move. The second step shows that it is not
  // repeated, and is too short for the crate to fall back from y = 5.
  Step(2);
  EXPECT_THAT(TakeLog(), ElementsAre("4:Crate.CollisionExit(Floor)"));
}

TEST_F(ContactEventsTest, ContactsBetweenTwoDynamicBodiesCarryBothBodies) {
  engine::SceneObject& left = Make("Left", Vec3(-1, 0, 0));
  // Dynamic but without gravity, so both spheres stay on the x axis and meet head on.
  engine::Rigidbody& leftBody = AddBody(left, false, false);
  AddSphere(left, 0.5f);
  ContactRecorder& leftRecorder = Record(left);
  engine::SceneObject& right = Make("Right", Vec3(1, 0, 0));
  engine::Rigidbody& rightBody = AddBody(right, false, false);
  AddSphere(right, 0.5f);
  leftBody.SetVelocity(Vec3(5, 0, 0));
  rightBody.SetVelocity(Vec3(-5, 0, 0));
  // The gap is 2 - 0.5 - 0.5 = 1 and closes at 10 units per second, so contact is due after about
  // 0.1 s, or 5 steps; 20 is a generous limit.
  for (int i = 0; i < 20 && leftRecorder.collisions.empty(); ++i) Step();
  ASSERT_FALSE(leftRecorder.collisions.empty());
  const engine::Collision& hit = leftRecorder.collisions.front();
  EXPECT_EQ(hit.rigidbody, &rightBody);
  // Right minus left is -5 - 5 = -10. This is the approach velocity from before the bounce,
  // although it is read after the step that resolved the contact.
  EXPECT_NEAR(hit.relativeVelocity.x, -10.0f, 1e-3f);
  EXPECT_NEAR(hit.contacts.front().normal.x, -1.0f, 1e-3f);
  Step(5);
  EXPECT_LT(leftBody.Velocity().x, 0.0f);  // they bounced apart
}

TEST_F(ContactEventsTest, ColliderOnAChildMovesWithItsBodyAndReportsOnItsOwnObject) {
  MakeFloor();
  engine::SceneObject& cart = Make("Cart", Vec3(0, 3, 0));
  AddBody(cart);
  // Make() places objects in world space even under a parent, so y = 2 is not an offset from the
  // cart.
  engine::SceneObject& wheel = Make("Wheel", Vec3(0, 2, 0), &cart);  // one unit below the cart
  AddSphere(wheel, 0.5f);
  // The wheel has no body of its own; its collider must find the one on its parent.
  ASSERT_EQ(wheel.GetComponent<engine::SphereCollider>()->AttachedRigidbody(),
            cart.GetComponent<engine::Rigidbody>());
  // The recorder sits on the collider's object and not on the body's, so an event arriving here
  // shows which of the two is notified.
  Record(wheel);
  Step(120);
  // The wheel carries the cart: it rests on the floor with the cart one unit above it.
  EXPECT_NEAR(wheel.GetTransform().Position().y, 0.5f, 0.02f);
  EXPECT_NEAR(cart.GetTransform().Position().y, 1.5f, 0.02f);
  std::vector<std::string> events = TakeLog();
  ASSERT_FALSE(events.empty());
  // Matched by substring because the landing step in the prefix is not fixed by this test.
  EXPECT_NE(events.front().find("Wheel.CollisionEnter(Floor)"), std::string::npos) << events.front();
}

TEST_F(ContactEventsTest, BodyAddedAfterItsCollidersTakesThemOver) {
  MakeFloor();
  engine::SceneObject& crate = Make("Crate", Vec3(0, 2, 0));
  // Added before the body on purpose: the box first joins as a static collider and has to be
  // handed over when a body appears.
  engine::BoxCollider& box = AddBox(crate);
  EXPECT_EQ(box.AttachedRigidbody(), nullptr);
  engine::Rigidbody& body = AddBody(crate);
  EXPECT_EQ(box.AttachedRigidbody(), &body);
  Step(100);
  EXPECT_NEAR(crate.GetTransform().Position().y, 0.5f, 0.02f);

  // The checks below run before another step, so the box must be released at once. `body` must not
  // be used from here on.
  engine::Destroy(body);  // the box stays, now static
  EXPECT_TRUE(box.IsInWorld());
  EXPECT_EQ(box.AttachedRigidbody(), nullptr);
  // With its body gone the crate has nothing to pull it down, so ten steps must leave its height
  // unchanged.
  Step(10);
  EXPECT_NEAR(crate.GetTransform().Position().y, 0.5f, 0.02f);
}

}  // namespace
}  // namespace physicstest
