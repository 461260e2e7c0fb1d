// Observers of a transform hear of every change of its world placement (its own values, an
// ancestor's, a new parent) and of nothing else.
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "engine/core/TransformObserver.h"

namespace {

using engine::Vec3;

// Counts notifications, so a test can ask both whether a change was heard and how often.
struct Counter final : engine::TransformObserver {
  int changes = 0;
  void OnTransformChanged() override { ++changes; }
};

class TransformObserverTest : public CoreFixture {};

// One row of the parameterised test: a change to apply and whether the watched transform's
// observer should hear it. The change is a plain function pointer, so its lambda cannot capture
// and gets the objects it needs as arguments.
struct ChangeCase {
  const char* name;
  void (*change)(engine::SceneObject& watched, engine::SceneObject& parent, engine::SceneObject& other);
  bool heard;
};

class TransformChangeTest : public TransformObserverTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(TransformChangeTest, HearsChangesOfItsWorldPlacementOnly) {
  engine::SceneObject& grandparent = Make("Grandparent");
  engine::SceneObject& parent = Make("Parent", &grandparent);
  engine::SceneObject& watched = Make("Watched", &parent);
  // Gives the OwnChild case its Children()[0]; without it that case would index an empty list.
  Make("Child", &watched);
  engine::SceneObject& other = Make("Other");
  Counter counter;
  // Attached only after the hierarchy is built, so the parenting done during setup cannot be
  // counted.
  watched.GetTransform().AddObserver(counter);
  GetParam().change(watched, parent, other);
  // Only heard or not heard is compared, which leaves a change free to notify more than once.
  EXPECT_EQ(counter.changes > 0, GetParam().heard);
  // The counter is a local while the watched object belongs to the fixture's world, so it must be
  // unregistered before it goes out of scope.
  watched.GetTransform().RemoveObserver(counter);
}

// The grandparent is reached through the parent's Parent(), which shows that changes travel down
// more than one level. The last two rows expect silence: a change below the watched object or in a
// separate tree leaves its world placement alone.
INSTANTIATE_TEST_SUITE_P(
    Changes, TransformChangeTest,
    ::testing::Values(
        ChangeCase{"OwnPosition", [](auto& w, auto&, auto&) { w.GetTransform().SetPosition(Vec3(1, 0, 0)); }, true},
        ChangeCase{"OwnScale", [](auto& w, auto&, auto&) { w.GetTransform().SetLocalScale(Vec3(2)); }, true},
        ChangeCase{"Grandparent",
                   [](auto&, auto& p, auto&) { p.Parent()->GetTransform().Rotate(Vec3(0, 90, 0)); }, true},
        ChangeCase{"NewParent", [](auto& w, auto&, auto& o) { w.SetParent(&o, false); }, true},
        ChangeCase{"OwnChild", [](auto& w, auto&, auto&) { w.Children()[0]->GetTransform().SetPosition(Vec3(3)); },
                   false},
        ChangeCase{"Unrelated", [](auto&, auto&, auto& o) { o.GetTransform().SetPosition(Vec3(3)); }, false}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

TEST_F(TransformObserverTest, FollowsItsObjectToANewParentAndForgetsTheOldOne) {
  engine::SceneObject& oldParent = Make("OldParent");
  engine::SceneObject& newParent = Make("NewParent");
  engine::SceneObject& watched = Make("Watched", &oldParent);
  Counter counter;
  watched.GetTransform().AddObserver(counter);
  watched.SetParent(&newParent);
  // Reparenting is itself a change that observers hear, so the count restarts here and the checks
  // below see only the parents' moves.
  counter.changes = 0;
  oldParent.GetTransform().SetPosition(Vec3(1, 0, 0));
  EXPECT_EQ(counter.changes, 0);
  newParent.GetTransform().SetPosition(Vec3(1, 0, 0));
  // Exactly 1 here, not just more than 0: a second registration left behind by the reparenting
  // would show up as an extra call.
  EXPECT_EQ(counter.changes, 1);
  watched.GetTransform().RemoveObserver(counter);
  newParent.GetTransform().SetPosition(Vec3(2, 0, 0));
  // The new parent did move again, so an unchanged count shows that the removal took effect.
  EXPECT_EQ(counter.changes, 1);
}

}  // namespace
