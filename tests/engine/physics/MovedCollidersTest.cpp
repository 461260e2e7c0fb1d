// Colliders that rest and colliders that code moves later: a step syncs only what moved, a
// collider that starts at rest and is moved after its first step is followed at its new place
// whichever way it was moved, and many resting colliders joining at once stay exact for rays.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/physics/RaycastHit.h"

namespace physicstest {
namespace {

using engine::Vec3;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class MovedCollidersTest : public PhysicsFixture {
 protected:
  // The name of the solid collider hit by a one-metre ray along +z from `origin`, or "".
  std::string HitFrom(const Vec3& origin) {
    engine::RaycastHit hit;
    if (!world.Raycast(origin, Vec3(0, 0, 1), 1.0f, hit, engine::QueryTriggers::Ignore)) return "";
    return hit.collider->Owner().Name();
  }

  // A recorded trigger box of 1.5 m at `position`.
  void MakeGate(const std::string& name, const Vec3& position) {
    engine::SceneObject& gate = Make(name, position);
    AddBox(gate, Vec3(1.5f), true);
    Record(gate);
  }
};

// Ways code moves a collider's object: through the object itself, an ancestor, or a new parent.
struct MoveCase {
  const char* name;
  void (*move)(engine::SceneObject& block, engine::SceneObject& holder, engine::SceneObject& elsewhere);
};

class MoveWaysTest : public MovedCollidersTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MoveWaysTest, ARestingColliderMovedLaterTriggersAndIsHitOnlyAtItsNewPlace) {
  engine::SceneObject& holder = Make("Holder", Vec3(0, 0, 0));
  engine::SceneObject& block = Make("Block", Vec3(0, 0, 0), &holder);
  AddBox(block);
  engine::SceneObject& elsewhere = Make("Elsewhere", Vec3(10, 0, 0));
  MakeGate("OldGate", Vec3(0, 0, 0));
  MakeGate("NewGate", Vec3(10, 0, 0));
  Step(3);
  EXPECT_THAT(TakeLog(), ElementsAre("1:OldGate.TriggerEnter(Block)", "2:OldGate.TriggerStay(Block)",
                                     "3:OldGate.TriggerStay(Block)"));

  GetParam().move(block, holder, elsewhere);
  Step();
  EXPECT_THAT(TakeLog(), ElementsAre("4:OldGate.TriggerExit(Block)", "4:NewGate.TriggerEnter(Block)"));
  EXPECT_EQ(HitFrom(Vec3(10, 0, -1)), "Block");
  EXPECT_EQ(HitFrom(Vec3(0, 0, -1)), "");

  // And it keeps being followed after it became a moving collider.
  block.GetTransform().SetPosition(Vec3(20, 0, 0));
  Step();
  EXPECT_THAT(TakeLog(), ElementsAre("5:NewGate.TriggerExit(Block)"));
  EXPECT_EQ(HitFrom(Vec3(20, 0, -1)), "Block");
}

INSTANTIATE_TEST_SUITE_P(
    Ways, MoveWaysTest,
    ::testing::Values(
        MoveCase{"Itself",
                 [](engine::SceneObject& block, engine::SceneObject&, engine::SceneObject&) {
                   block.GetTransform().SetPosition(Vec3(10, 0, 0));
                 }},
        MoveCase{"ItsParent",
                 [](engine::SceneObject&, engine::SceneObject& holder, engine::SceneObject&) {
                   holder.GetTransform().SetPosition(Vec3(10, 0, 0));
                 }},
        MoveCase{"ReparentedKeepingLocalPlace",
                 [](engine::SceneObject& block, engine::SceneObject&, engine::SceneObject& elsewhere) {
                   block.SetParent(&elsewhere, false);
                 }},
        MoveCase{"ReparentedThenTheNewParentMoves",
                 [](engine::SceneObject& block, engine::SceneObject&, engine::SceneObject& elsewhere) {
                   block.SetParent(&elsewhere, true);  // stays at 0, 10 m behind its parent
                   elsewhere.GetTransform().SetPosition(Vec3(20, 0, 0));
                 }},
        MoveCase{"Scaled",
                 [](engine::SceneObject& block, engine::SceneObject&, engine::SceneObject&) {
                   block.GetTransform().SetLocalScale(Vec3(0.5f));
                   block.GetTransform().SetPosition(Vec3(10, 0, 0));
                 }}),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

TEST_F(MovedCollidersTest, PlacedInTheFrameItJoinsIsWhereItRests) {
  MakeGate("Gate", Vec3(5, 0, 0));
  engine::SceneObject& block = Make("Block", Vec3(0, 0, 0));
  AddBox(block);
  block.GetTransform().SetPosition(Vec3(5, 0, 0));  // after joining, before any step
  Step(2);
  EXPECT_THAT(TakeLog(), ElementsAre("1:Gate.TriggerEnter(Block)", "2:Gate.TriggerStay(Block)"));
  EXPECT_EQ(HitFrom(Vec3(0, 0, -1)), "");
}

TEST_F(MovedCollidersTest, MovedThenDestroyedOrDisabledBeforeTheStepIsSimplyGone) {
  MakeGate("Gate", Vec3(5, 0, 0));
  engine::SceneObject& doomed = Make("Doomed", Vec3(0, 0, 0));
  AddBox(doomed);
  engine::SceneObject& parked = Make("Parked", Vec3(0, 0, 3));
  auto& parkedBox = AddBox(parked);
  Step();
  doomed.GetTransform().SetPosition(Vec3(5, 0, 0));
  parked.GetTransform().SetPosition(Vec3(5, 0, 0));
  engine::Destroy(doomed);
  parkedBox.SetEnabled(false);
  Step(2);
  EXPECT_THAT(TakeLog(), IsEmpty());
  EXPECT_EQ(world.ColliderCount(), 1u);

  parkedBox.SetEnabled(true);  // joins again where its object now is
  Step();
  EXPECT_THAT(TakeLog(), ElementsAre("4:Gate.TriggerEnter(Parked)"));
}

TEST_F(MovedCollidersTest, ManyRestingCollidersJoiningAtOnceAreEachHitWhereTheyStand) {
  // Enough to have the resting tree rebuilt, then a few more folded in one by one.
  constexpr int kRows = 40;
  constexpr int kLanes = 10;
  for (int row = 0; row < kRows; ++row) {
    for (int lane = 0; lane < kLanes; ++lane) {
      engine::SceneObject& block = Make("Block" + std::to_string(row * kLanes + lane),
                                        Vec3(2.0f * lane, 0, 2.0f * row + 1.5f));
      AddBox(block);
    }
  }
  Step(5);
  engine::SceneObject& late = Make("Late", Vec3(100, 0, 1.5f));
  AddBox(late);
  Step(5);
  for (int row = 0; row < kRows; ++row) {
    for (int lane = 0; lane < kLanes; ++lane) {
      ASSERT_EQ(HitFrom(Vec3(2.0f * lane, 0, 2.0f * row)), "Block" + std::to_string(row * kLanes + lane))
          << "row " << row << ", lane " << lane;
      ASSERT_EQ(HitFrom(Vec3(2.0f * lane + 1.0f, 0, 2.0f * row)), "");
    }
  }
  EXPECT_EQ(HitFrom(Vec3(100, 0, 0)), "Late");
}

// A body resting on a static floor may fall asleep; taking the floor away, either way, wakes it.
struct FloorGoneCase {
  const char* name;
  void (*takeAway)(engine::SceneObject& floor);
};

class FloorGoneTest : public MovedCollidersTest, public ::testing::WithParamInterface<FloorGoneCase> {};

TEST_P(FloorGoneTest, ABodyAsleepOnARestingFloorFallsWhenTheFloorGoes) {
  engine::SceneObject& floor = Make("Floor", Vec3(0, -0.5f, 0));
  AddBox(floor, Vec3(4, 1, 4));
  engine::SceneObject& crate = Make("Crate", Vec3(0, 0.5f, 0));
  AddBody(crate);
  AddBox(crate);
  Step(200);  // 4 s at rest
  const float restingY = crate.GetTransform().Position().y;
  ASSERT_NEAR(restingY, 0.5f, 0.05f);
  GetParam().takeAway(floor);
  Step(25);
  EXPECT_LT(crate.GetTransform().Position().y, restingY - 0.5f);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, FloorGoneTest,
    ::testing::Values(FloorGoneCase{"Destroyed", [](engine::SceneObject& floor) { engine::Destroy(floor); }},
                      FloorGoneCase{"Disabled", [](engine::SceneObject& floor) { floor.SetActive(false); }},
                      FloorGoneCase{"MovedAwayInOneJump",
                                    [](engine::SceneObject& floor) {
                                      floor.GetTransform().SetPosition(Vec3(50, -0.5f, 0));
                                    }}),
    [](const ::testing::TestParamInfo<FloorGoneCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace physicstest
