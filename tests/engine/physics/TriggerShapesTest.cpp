// Trigger touches between every pair of shape kinds: closed-form tests for boxes, spheres and
// capsules, Bullet's own for hulls, all meeting the same rule (surfaces that meet touch; a gap
// does not).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsFixture.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"

namespace physicstest {
namespace {

using engine::Vec3;

enum class Shape { Box, TurnedBox, Sphere, Capsule, LongCapsule, Hull };

const char* NameOf(Shape shape) {
  switch (shape) {
    case Shape::Box:
      return "Box";
    case Shape::TurnedBox:
      return "TurnedBox";
    case Shape::Sphere:
      return "Sphere";
    case Shape::Capsule:
      return "Capsule";
    case Shape::LongCapsule:
      return "LongCapsule";
    case Shape::Hull:
      return "Hull";
  }
  return "?";
}

// How far each shape reaches along +x and -x from its object's origin.
float ReachAlongX(Shape shape) {
  switch (shape) {
    case Shape::TurnedBox:
      return std::sqrt(0.5f);  // a unit box turned 45° about y
    case Shape::LongCapsule:
      return 1.0f;  // height 2 along x
    default:
      return 0.5f;
  }
}

void AddShape(engine::SceneObject& object, Shape shape, bool trigger) {
  engine::Collider* collider = nullptr;
  switch (shape) {
    case Shape::TurnedBox:
      object.GetTransform().SetEulerAngles(Vec3(0, 45, 0));
      [[fallthrough]];
    case Shape::Box:
      collider = object.AddComponent<engine::BoxCollider>();
      break;
    case Shape::Sphere:
      collider = object.AddComponent<engine::SphereCollider>();
      break;
    case Shape::Capsule:
    case Shape::LongCapsule: {
      auto* capsule = object.AddComponent<engine::CapsuleCollider>();
      capsule->SetHeight(2.0f);
      capsule->SetDirection(shape == Shape::LongCapsule ? 0 : 1);
      collider = capsule;
      break;
    }
    case Shape::Hull: {
      auto* mesh = object.AddComponent<engine::MeshCollider>();
      mesh->SetConvex(true);
      std::vector<Vec3> corners;
      for (int i = 0; i < 8; ++i)
        corners.emplace_back(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f);
      mesh->SetMesh(corners, {});
      collider = mesh;
      break;
    }
  }
  collider->SetTrigger(trigger);
}

class TriggerShapesTest : public PhysicsFixture,
                          public ::testing::WithParamInterface<std::tuple<Shape, Shape>> {};

TEST_P(TriggerShapesTest, TouchesWhenSurfacesMeetOnly) {
  const auto [triggerShape, otherShape] = GetParam();
  engine::SceneObject& target = Make("Target", Vec3(0));
  AddShape(target, otherShape, false);
  engine::SceneObject& probe = Make("Probe", Vec3(0, 0, 0));
  AddShape(probe, triggerShape, true);
  Record(probe);
  const float contact = ReachAlongX(triggerShape) + ReachAlongX(otherShape);
  // Overlapping by 5 cm, then 5 cm apart, then back, sliding along x.
  for (float x : {contact - 0.05f, contact + 0.05f, contact - 0.05f}) {
    probe.GetTransform().SetPosition(Vec3(x, 0, 0));
    Step();
  }
  EXPECT_THAT(TakeLog(), ::testing::ElementsAre("1:Probe.TriggerEnter(Target)", "2:Probe.TriggerExit(Target)",
                                                "3:Probe.TriggerEnter(Target)"));
}

const Shape kShapes[] = {Shape::Box,     Shape::TurnedBox,   Shape::Sphere,
                         Shape::Capsule, Shape::LongCapsule, Shape::Hull};

INSTANTIATE_TEST_SUITE_P(Pairs, TriggerShapesTest,
                         ::testing::Combine(::testing::ValuesIn(kShapes), ::testing::ValuesIn(kShapes)),
                         [](const auto& info) {
                           return std::string(NameOf(std::get<0>(info.param))) + "Against" +
                                  NameOf(std::get<1>(info.param));
                         });

class TriggerEdgeTest : public PhysicsFixture {};

TEST_F(TriggerEdgeTest, CapsuleLyingAcrossABoxCornerTouchesOnlyWithinReach) {
  // A capsule lying diagonally over a box's corner: its core comes closest to the corner at
  // neither end, which the closed-form test must still find.
  engine::SceneObject& block = Make("Block", Vec3(0));
  AddBox(block);
  engine::SceneObject& probe = Make("Probe", Vec3(0));
  auto* capsule = probe.AddComponent<engine::CapsuleCollider>();
  capsule->SetRadius(0.1f);
  capsule->SetHeight(6.0f);
  capsule->SetDirection(0);
  capsule->SetTrigger(true);
  probe.GetTransform().SetEulerAngles(Vec3(0, 45, 0));
  Record(probe);
  // The corner (0.5, y, 0.5) is sqrt(0.5) from the origin along the diagonal; the core passes
  // at distance d from it when the probe sits at (0.5 + d·s, 0, 0.5 + d·s), s = sqrt(0.5).
  const float s = std::sqrt(0.5f);
  for (float d : {0.09f, 0.12f}) {
    probe.GetTransform().SetPosition(Vec3(0.5f + d * s, 0, 0.5f + d * s));
    Step();
  }
  EXPECT_THAT(TakeLog(), ::testing::ElementsAre("1:Probe.TriggerEnter(Block)", "2:Probe.TriggerExit(Block)"));
}

}  // namespace
}  // namespace physicstest
