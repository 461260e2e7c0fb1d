// Trigger notifications over steps: enter, stay and exit, activation and deactivation inside a
// trigger, destruction, and the order of pairs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PhysicsFixture.h"

namespace physicstest {
namespace {

using engine::Vec3;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Arranges overlapping colliders, steps the world and compares the log of notifications, where an
// entry reads step number, receiver, hook and the other side. Objects report to the log once a
// recorder is attached to them, so a test listens to just the sides it cares about. Events come
// from a step: changes made between steps are heard at the next one, even though a collider leaves
// the world at once. Taking the log also empties it, which lets a test discard its setup before
// the part it checks. Some tests use components that keep their own list instead, and the one
// about late attachment builds its runtime and world itself.
class TriggerEventsTest : public PhysicsFixture {};

TEST_F(TriggerEventsTest, TriggerMovedThroughABoxEntersStaysAndExitsOnBothSides) {
  engine::SceneObject& wall = Make("Wall", Vec3(0, 0, 5));
  AddBox(wall);
  Record(wall);
  engine::SceneObject& unit = Make("Unit", Vec3(0, 0, 3));
  AddSphere(unit, 0.25f, true);
  Record(unit);

  // Overlap while |z - 5| < 0.75: z = 4.5, 5.0 and 5.5 (steps 4, 5, 6).
  for (int i = 0; i < 8; ++i) {
    Step();
    // Moved after the step, so step n sees the unit at 3 + 0.5 * (n - 1): step 3 at 4.0 is still
    // clear and step 7 at 6.0 is clear again. The eighth step must add nothing after the exit.
    unit.GetTransform().Translate(Vec3(0, 0, 0.5f));
  }
  EXPECT_THAT(TakeLog(), ElementsAre("4:Wall.TriggerEnter(Unit)", "4:Unit.TriggerEnter(Wall)",
                                     "5:Wall.TriggerStay(Unit)", "5:Unit.TriggerStay(Wall)",
                                     "6:Wall.TriggerStay(Unit)", "6:Unit.TriggerStay(Wall)",
                                     "7:Wall.TriggerExit(Unit)", "7:Unit.TriggerExit(Wall)"));
}

TEST_F(TriggerEventsTest, BoundingBoxesOverlappingWithoutContactAreNotATouch) {
  // A sphere beside a box's corner: their boxes overlap, their shapes do not.
  engine::SceneObject& block = Make("Block", Vec3(0, 0, 0));
  AddBox(block);
  // The block's corner is at 0.5 on each axis, 0.3 away on all three: sqrt(3 * 0.09) is about
  // 0.52, beyond the radius of 0.45. The sphere's bounds start at 0.35, so the bounding boxes do
  // overlap.
  engine::SceneObject& probe = Make("Probe", Vec3(0.8f, 0.8f, 0.8f));
  AddSphere(probe, 0.45f, true);
  Record(probe);
  Step(3);
  EXPECT_THAT(TakeLog(), IsEmpty());
  // A near miss must not leave a pair behind either, as it could turn into a false stay or exit
  // later.
  EXPECT_EQ(world.PairCount(), 0u);
}

TEST_F(TriggerEventsTest, RestingPairIsTestedAgainWhenEitherSideMovesOrChangesShape) {
  // The probe sits beside the block's edge, within reach of it; lifted by 0.8 it is beside the
  // corner, out of reach, though their bounding boxes still overlap. Nothing moves in between.
  engine::SceneObject& block = Make("Block", Vec3(0, 0, 0));
  engine::BoxCollider& box = AddBox(block);
  // Beside the edge the gap is sqrt(2 * 0.09), about 0.42, within the radius of 0.45; beside the
  // corner it is about 0.52.
  engine::SceneObject& probe = Make("Probe", Vec3(0.8f, 0.8f, 0));
  AddSphere(probe, 0.45f, true);
  Record(probe);
  Step(2);
  probe.GetTransform().Translate(Vec3(0, 0, 0.8f));
  Step(2);
  // The block follows by the same 0.8, which restores the first arrangement with the probe at
  // rest, so a move of the other side has to trigger the new test as well.
  block.GetTransform().Translate(Vec3(0, 0, 0.8f));
  Step(2);
  // Now only the shape changes. The half size drops to 0.25, the gap grows to about 0.78 and the
  // pair ends; restoring the size begins it again. The quiet second steps, 4 and 8, show that the
  // exit is told once.
  box.SetSize(Vec3(0.5f));
  Step(2);
  box.SetSize(Vec3(1.0f));
  Step();
  EXPECT_THAT(TakeLog(), ElementsAre("1:Probe.TriggerEnter(Block)", "2:Probe.TriggerStay(Block)",
                                     "3:Probe.TriggerExit(Block)", "5:Probe.TriggerEnter(Block)",
                                     "6:Probe.TriggerStay(Block)", "7:Probe.TriggerExit(Block)",
                                     "9:Probe.TriggerEnter(Block)"));
}

// Every mix of trigger with static, code-moved, kinematic and dynamic colliders pairs.
struct TriggerMix {
  const char* name;
  // The gate is a trigger in all the mixes; this decides whether the other side is one too.
  bool otherIsTrigger;
  // None gives the other object a collider without a Rigidbody.
  enum class Body { None, Kinematic, Dynamic } body;
};

class TriggerMixTest : public PhysicsFixture, public ::testing::WithParamInterface<TriggerMix> {};

TEST_P(TriggerMixTest, PairsAndReportsEnterThenExit) {
  const TriggerMix& mix = GetParam();
  engine::SceneObject& gate = Make("Gate", Vec3(0, 0, 0));
  AddBox(gate, Vec3(1.0f), true);
  Record(gate);
  // Its box spans 0.15 to 0.65 in z and the gate's ends at 0.5, so they overlap from the first
  // step.
  engine::SceneObject& other = Make("Other", Vec3(0, 0, 0.4f));
  if (mix.body != TriggerMix::Body::None) AddBody(other, mix.body == TriggerMix::Body::Kinematic, false);
  AddBox(other, Vec3(0.5f), mix.otherIsTrigger);
  Step(2);
  // For a dynamic body this also checks that the new position reaches the simulation and is not
  // overwritten by the old one.
  other.GetTransform().SetPosition(Vec3(0, 0, 10));  // moved by code, whatever its kind
  Step();
  EXPECT_THAT(TakeLog(), ElementsAre("1:Gate.TriggerEnter(Other)", "2:Gate.TriggerStay(Other)",
                                     "3:Gate.TriggerExit(Other)"));
}

INSTANTIATE_TEST_SUITE_P(Mixes, TriggerMixTest,
                         ::testing::Values(TriggerMix{"StaticSolid", false, TriggerMix::Body::None},
                                           TriggerMix{"OtherTrigger", true, TriggerMix::Body::None},
                                           TriggerMix{"KinematicSolid", false, TriggerMix::Body::Kinematic},
                                           TriggerMix{"KinematicTrigger", true, TriggerMix::Body::Kinematic},
                                           TriggerMix{"DynamicSolid", false, TriggerMix::Body::Dynamic},
                                           TriggerMix{"DynamicTrigger", true, TriggerMix::Body::Dynamic}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TriggerEventsTest, TriggerPairsHaveNoContactResponse) {
  engine::SceneObject& gate = Make("Gate", Vec3(0, 0, 0));
  AddBox(gate, Vec3(2.0f), true);
  // The ball lies wholly inside the gate but off its centre, so a contact response would push it
  // sideways or slow it. At 1 unit per second, ten steps must carry it exactly 0.2 along z with y
  // unchanged.
  engine::SceneObject& ball = Make("Ball", Vec3(0, 0.5f, 0));
  AddBody(ball, false, false);
  AddSphere(ball, 0.5f);
  ball.GetComponent<engine::Rigidbody>()->SetVelocity(Vec3(0, 0, 1));
  Step(10);
  EXPECT_NEAR(ball.GetTransform().Position().z, 0.2f, 1e-3f);
  EXPECT_NEAR(ball.GetTransform().Position().y, 0.5f, 1e-4f);
}

TEST_F(TriggerEventsTest, ActivatedInsideATriggerEntersAtTheNextStep) {
  engine::SceneObject& gate = Make("Gate", Vec3(0, 0, 0));
  AddBox(gate, Vec3(2.0f), true);
  Record(gate);
  engine::SceneObject& unit = Make("Unit", Vec3(0, 0, 0));
  // Deactivated before it gets its collider, so neither of the first two steps may see it.
  unit.SetActive(false);
  AddBox(unit, Vec3(0.5f));
  Step(2);
  EXPECT_THAT(TakeLog(), IsEmpty());

  unit.SetActive(true);
  EXPECT_THAT(TakeLog(), IsEmpty());  // nothing before a step has seen it
  Step();
  EXPECT_THAT(TakeLog(), ElementsAre("3:Gate.TriggerEnter(Unit)"));
}

TEST_F(TriggerEventsTest, DeactivatedInsideLeavesAtOnceAndExitsForTheOtherSideOnly) {
  engine::SceneObject& gate = Make("Gate", Vec3(0, 0, 0));
  AddBox(gate, Vec3(2.0f), true);
  Record(gate);
  engine::SceneObject& unit = Make("Unit", Vec3(0, 0, 0));
  AddBox(unit, Vec3(0.5f));
  Record(unit);
  Step(2);
  TakeLog();
  ASSERT_EQ(world.ColliderCount(), 2u);

  unit.SetActive(false);
  // The count drops right away, without waiting for a step, while the exit is told by the next
  // one.
  EXPECT_EQ(world.ColliderCount(), 1u);
  EXPECT_FALSE(unit.GetComponent<engine::BoxCollider>()->IsInWorld());
  // Two steps but one exit: the pair is forgotten once its end has been told. The unit's own
  // recorder hears nothing, because its object is inactive.
  Step(2);
  EXPECT_THAT(TakeLog(), ElementsAre("3:Gate.TriggerExit(Unit)"));
}

TEST_F(TriggerEventsTest, DisabledColliderExitsForTheOtherSideAndReentersWhenEnabled) {
  engine::SceneObject& gate = Make("Gate", Vec3(0, 0, 0));
  AddBox(gate, Vec3(2.0f), true);
  Record(gate);
  engine::SceneObject& unit = Make("Unit", Vec3(0, 0, 0));
  engine::BoxCollider& box = AddBox(unit, Vec3(0.5f));
  Record(unit);  // stays enabled, but its collider is the one leaving
  Step();
  TakeLog();

  box.SetEnabled(false);
  Step();
  // The unit's object is still active and its recorder enabled, yet it hears no exit: the side
  // whose collider leaves is not told. When the collider returns, the pair counts as new and both
  // sides hear an enter.
  EXPECT_THAT(TakeLog(), ElementsAre("2:Gate.TriggerExit(Unit)"));
  box.SetEnabled(true);
  Step();
  EXPECT_THAT(TakeLog(), ElementsAre("3:Gate.TriggerEnter(Unit)", "3:Unit.TriggerEnter(Gate)"));
}

TEST_F(TriggerEventsTest, DestroyedInsideExitsWithADeadStandInAfterItsMemoryIsGone) {
  engine::SceneObject& gate = Make("Gate", Vec3(0, 0, 0));
  AddBox(gate, Vec3(2.0f), true);
  ContactRecorder& gateRecorder = Record(gate);
  engine::SceneObject& unit = Make("Unit", Vec3(0, 0, 0));
  unit.SetTag("Enemy");
  AddBox(unit, Vec3(0.5f));
  Record(unit);
  Step();
  TakeLog();

  std::string exitedTag;
  // Starts true so that the last check fails if the hook does not run.
  bool exitedWasLive = true;
  // Runs inside the step below, after the unit has been freed, so the name, tag and owner it reads
  // must come from something that outlives the unit.
  gateRecorder.onTriggerExit = [&](engine::Collider& other) {
    exitedTag = other.Owner().Tag();
    exitedWasLive = other.IsLive();
  };
  engine::Destroy(unit);
  EXPECT_EQ(world.ColliderCount(), 1u);
  // Forces the memory to be released now; a pair still pointing at the unit would then be read
  // after its release.
  runtime.GetLifecycle().FreeDestroyed();  // the unit's memory is gone before the next dispatch
  Step();
  EXPECT_THAT(TakeLog(), ElementsAre("2:Gate.TriggerExit(Unit)"));
  EXPECT_EQ(exitedTag, "Enemy");
  EXPECT_FALSE(exitedWasLive);
}

TEST_F(TriggerEventsTest, DestroyedByAHookDuringDispatchIsSkippedThenExits) {
  engine::SceneObject& gate = Make("Gate", Vec3(0, 0, 0));
  AddBox(gate, Vec3(2.0f), true);
  ContactRecorder& gateRecorder = Record(gate);
  engine::SceneObject& unit = Make("Unit", Vec3(0, 0, 0));
  AddBox(unit, Vec3(0.5f));
  Record(unit);
  // Its box spans 0.25 to 0.75 and so meets the unit's at z = 0.25, while both lie within the
  // gate.
  engine::SceneObject& bystander = Make("Bystander", Vec3(0, 0, 0.5f));
  AddBox(bystander, Vec3(0.5f), true);
  Record(bystander);
  gateRecorder.onTriggerEnter = [&](engine::Collider& other) {
    // Destroys the other side while the notifications of this step are still being handed out, so
    // the rest of the dispatch must cope with a collider that has just gone.
    if (other.Owner().Name() == "Unit") engine::Destroy(other.Owner());
  };
  Step(2);
  // The gate sees the unit and destroys it: the unit hears nothing more, and its later pair
  // with the bystander (found in the same step) is dropped unannounced.
  EXPECT_THAT(TakeLog(), ElementsAre("1:Gate.TriggerEnter(Unit)", "1:Gate.TriggerEnter(Bystander)",
                                     "1:Bystander.TriggerEnter(Gate)", "2:Gate.TriggerExit(Unit)",
                                     "2:Gate.TriggerStay(Bystander)", "2:Bystander.TriggerStay(Gate)"));
}

TEST_F(TriggerEventsTest, PairsAreNotifiedInTheOrderTheyBegan) {
  engine::SceneObject& gate = Make("Gate", Vec3(0, 0, 0));
  AddBox(gate, Vec3(4.0f), true);
  Record(gate);
  // Joined in the order B, A: pairs found in the same step follow the joining order.
  engine::SceneObject& b = Make("B", Vec3(0, 0, 0));
  AddBox(b, Vec3(0.5f));
  engine::SceneObject& a = Make("A", Vec3(0, 0, 0.5f));
  AddBox(a, Vec3(0.5f));
  // Outside the gate at first, whose box reaches from -2 to 2.
  engine::SceneObject& late = Make("Late", Vec3(0, 0, 9));
  AddBox(late, Vec3(0.5f));
  Step();
  // At z = -1 it lies before both others, so ordering by position would put it first. In step 2
  // its enter must follow the stays of the older pairs.
  late.GetTransform().SetPosition(Vec3(0, 0, -1));  // its pair begins a step later
  Step(2);
  EXPECT_THAT(TakeLog(),
              ElementsAre("1:Gate.TriggerEnter(B)", "1:Gate.TriggerEnter(A)", "2:Gate.TriggerStay(B)",
                          "2:Gate.TriggerStay(A)", "2:Gate.TriggerEnter(Late)", "3:Gate.TriggerStay(B)",
                          "3:Gate.TriggerStay(A)", "3:Gate.TriggerStay(Late)"));
}

TEST_F(TriggerEventsTest, SwitchingToTriggerEndsTheContactAndBeginsATrigger) {
  // The floor's top is at y = 0, exactly where the crate's underside rests.
  AddBox(Make("Floor", Vec3(0, -0.5f, 0)), Vec3(10, 1, 10));
  engine::SceneObject& crate = Make("Crate", Vec3(0, 0.5f, 0));
  AddBody(crate);
  engine::BoxCollider& box = AddBox(crate);
  Record(crate);
  Step(2);
  box.SetTrigger(true);  // it stays in the world, so both sides hear the contact end
  // A trigger gets no support, so the crate starts to sink, but two steps of gravity move it by
  // little more than 0.01 and it still overlaps the floor.
  Step(2);
  // The old contact ends and the trigger begins in the same step, the exit first.
  EXPECT_THAT(TakeLog(), ElementsAre("1:Crate.CollisionEnter(Floor)", "2:Crate.CollisionStay(Floor)",
                                     "3:Crate.CollisionExit(Floor)", "3:Crate.TriggerEnter(Floor)",
                                     "4:Crate.TriggerStay(Floor)"));
}

TEST_F(TriggerEventsTest, EachStepNotifiesOnceHoweverOftenItIsDispatched) {
  engine::SceneObject& gate = Make("Gate", Vec3(0));
  AddBox(gate, Vec3(2.0f), true);
  Record(gate);
  AddBox(Make("Unit", Vec3(0)), Vec3(0.5f));
  // Calls the world directly instead of the fixture's Step(), so the step number in the log stays
  // 0.
  world.Simulate(0.02);
  world.DispatchEvents();
  // A second dispatch with no step in between must not repeat the enter.
  world.DispatchEvents();
  world.Simulate(0.02);
  world.Simulate(0.02);  // a step nobody dispatched
  // Two steps have run since the last dispatch, yet one stay is told: notifications describe the
  // latest step and do not pile up.
  world.DispatchEvents();
  EXPECT_THAT(TakeLog(), ElementsAre("0:Gate.TriggerEnter(Unit)", "0:Gate.TriggerStay(Unit)"));
}

// Receive trigger notifications only through a hook their base class overrides.
class GateBase : public engine::Component {
 public:
  void OnTriggerEnter(engine::Collider& other) override { entered.push_back(other.Owner().Name()); }
  std::vector<std::string> entered;
};
// Declares no hook itself, so finding its hooks must take inherited overrides into account;
// otherwise it would be passed over.
class Gate : public GateBase {};
class LingerBase : public engine::Component {
 public:
  void OnTriggerStay(engine::Collider& other) override { stayed.push_back(other.Owner().Name()); }
  std::vector<std::string> stayed;
};
// Like Gate, inherits its hook, but for stays.
class Linger : public LingerBase {};
// Overrides no hook at all, the case that may be passed over.
class Plain : public engine::Component {};

TEST_F(TriggerEventsTest, HooksReachInheritedOverridesAndComponentsMadeWithoutTheirType) {
  // Components that override no trigger hook are passed over, and those that override no stay
  // hook are passed over for stays; one that inherits an override, or whose hooks are unknown
  // (made outside AddComponent), must still be told.
  engine::SceneObject& gate = Make("Gate", Vec3(0));
  AddBox(gate, Vec3(2.0f), true);
  gate.AddComponent<Plain>();
  auto* inherited = gate.AddComponent<Gate>();
  auto* lingering = gate.AddComponent<Linger>();
  // Handed over ready-made as a plain component, so its hooks are not worked out from its type and
  // the known bit stays unset.
  auto* unknown = static_cast<ContactRecorder*>(gate.AttachComponent(std::make_unique<ContactRecorder>(log, step, "Bare")));
  // The masks are checked before stepping, so a wrong mask shows up as such and not as a missing
  // notification.
  ASSERT_FALSE(inherited->HookMask() & engine::kHookCollisions);
  ASSERT_TRUE(inherited->HookMask() & engine::kHookTriggers);
  ASSERT_FALSE(inherited->HookMask() & engine::kHookTriggerStay);
  ASSERT_TRUE(lingering->HookMask() & engine::kHookTriggerStay);
  ASSERT_FALSE(unknown->HookMask() & engine::kHookMaskKnown);
  AddBox(Make("Unit", Vec3(0)), Vec3(0.5f));
  Step(3);
  EXPECT_THAT(inherited->entered, ElementsAre("Unit"));
  // The pair enters in step 1, so three steps bring two stays.
  EXPECT_THAT(lingering->stayed, ElementsAre("Unit", "Unit"));
  EXPECT_THAT(TakeLog(), ElementsAre("1:Bare.TriggerEnter(Unit)", "2:Bare.TriggerStay(Unit)", "3:Bare.TriggerStay(Unit)"));
}

TEST_F(TriggerEventsTest, ReceiversComingAndGoingOnAnObjectAreToldOrPassedOver) {
  // The object's receivers change between steps: each step tells exactly those present.
  engine::SceneObject& gate = Make("Gate", Vec3(0));
  AddBox(gate, Vec3(2.0f), true);
  auto* lingering = gate.AddComponent<Linger>();
  ContactRecorder& recorder = Record(gate);
  AddBox(Make("Unit", Vec3(0)), Vec3(0.5f));
  Step(2);
  // Removed between steps, while the recorder remains: step 3 must still tell the recorder and
  // must not reach the destroyed component.
  engine::Destroy(*lingering);
  Step();
  engine::Destroy(recorder);
  // Step 4 has nobody to tell, but the pair itself must live on.
  Step();
  // Joins a pair that began in step 1. Step 5 gives it a stay with no enter before it, since an
  // enter belongs to the pair, not to the receiver.
  auto* late = gate.AddComponent<Linger>();
  Step();
  EXPECT_THAT(TakeLog(), ElementsAre("1:Gate.TriggerEnter(Unit)", "2:Gate.TriggerStay(Unit)", "3:Gate.TriggerStay(Unit)"));
  EXPECT_THAT(late->stayed, ElementsAre("Unit"));
}

TEST_F(TriggerEventsTest, WorldsWithAndWithoutBodiesStepTriggersAndBodiesAlike) {
  // Without rigid bodies a step runs only the collision pass; bodies joining and leaving
  // switch the dynamics on and off again.
  engine::SceneObject& wall = Make("Wall", Vec3(0, 0, 5));
  AddBox(wall);
  engine::SceneObject& unit = Make("Unit", Vec3(0, 0, 3));
  AddSphere(unit, 0.25f, true);
  Record(unit);
  // Placed well away from the wall and the unit, so it takes no part in the trigger pair.
  engine::SceneObject& crate = Make("Crate", Vec3(20, 10, 0));
  AddBox(crate);
  engine::Rigidbody* body = &AddBody(crate);
  // The crate has a body in the first round, none in the second and a new one in the third, which
  // covers the switch both ways.
  for (int round = 0; round < 3; ++round) {
    const float height = crate.GetTransform().Position().y;
    unit.GetTransform().SetPosition(Vec3(0, 0, 4.9f));
    Step();
    unit.GetTransform().SetPosition(Vec3(0, 0, 3));
    Step();
    // Two steps per round: 4.9 is inside the wall's reach and 3 is outside, so the enter belongs
    // to the step before the current one.
    EXPECT_THAT(TakeLog(), ElementsAre(std::to_string(step - 1) + ":Unit.TriggerEnter(Wall)",
                                       std::to_string(step) + ":Unit.TriggerExit(Wall)"))
        << "round " << round;
    if (body) {
      EXPECT_LT(crate.GetTransform().Position().y, height) << "round " << round << ": the crate falls";
      // The crate and its collider stay; only the body is removed.
      engine::Destroy(*body);
      body = nullptr;
    } else {
      // Exact equality, since without a body nothing may write the position.
      EXPECT_EQ(crate.GetTransform().Position().y, height) << "round " << round << ": nothing moves it";
      body = &AddBody(crate);
    }
  }
}

TEST(PhysicsAttachTest, AttachingAWorldLateAdoptsEnabledCollidersAndBodies) {
  engine::Runtime runtime;
  // The scene is loaded before objects are created, and still no world is attached, so the
  // components start up without physics.
  runtime.RegisterScene("Main", [](engine::Scene&) { return true; });
  runtime.LoadSceneNow("Main");
  engine::SceneObject& crate = engine::CreateObject("Crate");
  auto* body = crate.AddComponent<engine::Rigidbody>();
  auto* box = crate.AddComponent<engine::BoxCollider>();
  engine::SceneObject& hidden = engine::CreateObject("Hidden");
  auto* hiddenBox = hidden.AddComponent<engine::BoxCollider>();
  hidden.SetActive(false);
  ASSERT_FALSE(box->IsInWorld());

  // Declared after the runtime, so it is destroyed first at the end of the test.
  engine::PhysicsWorld world;
  world.AttachTo(runtime);
  EXPECT_EQ(runtime.Physics(), &world);
  EXPECT_TRUE(box->IsInWorld());
  EXPECT_TRUE(body->IsInWorld());
  // Adoption must also link the box to the body on the same object, as if both had joined an
  // attached world.
  EXPECT_EQ(box->AttachedRigidbody(), body);
  EXPECT_FALSE(hiddenBox->IsInWorld());
  // One frame of 0.02 s is driven through the runtime itself, which shows that attaching also
  // makes the runtime step the world.
  runtime.RunFrame(0.02);
  EXPECT_LT(crate.GetTransform().Position().y, 0.0f);  // simulated: it falls
  // The inactive object was passed over when the world was attached, so activating it is what
  // brings its collider in.
  hidden.SetActive(true);
  EXPECT_TRUE(hiddenBox->IsInWorld());
}

TEST_F(TriggerEventsTest, WorldDestroyedFirstLeavesCollidersWorkingWithoutPhysics) {
  auto early = std::make_unique<engine::PhysicsWorld>();
  // Replaces the fixture's world on the runtime, so the collider below joins this one.
  runtime.SetPhysics(early.get());
  engine::SceneObject& unit = Make("Unit", Vec3(0, 0, 0));
  engine::BoxCollider& box = AddBox(unit);
  ASSERT_TRUE(box.IsInWorld());
  // Destroyed while it still holds the collider: both the collider and the runtime must let go of
  // it.
  early.reset();
  EXPECT_FALSE(box.IsInWorld());
  EXPECT_EQ(runtime.Physics(), nullptr);
  // Neither the step nor the destruction may reach the world that is gone; running to the end is
  // the check.
  Step();
  engine::Destroy(unit);
  Step();
}

}  // namespace
}  // namespace physicstest
