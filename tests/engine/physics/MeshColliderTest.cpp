// Mesh colliders built in code: rays against the exact mesh and its convex hull, contacts, and
// rejected data.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsFixture.h"
#include "engine/physics/MeshCollider.h"
#include "engine/platform/Log.h"

namespace physicstest {
namespace {

using engine::RaycastHit;
using engine::Vec3;

// A prism: the triangle (-1, 0), (1, 0), (0, 1.5) in x/y, from z = 0 to z = 2, wound
// counter-clockwise seen from outside.
std::vector<Vec3> PrismVertices() {
  // Indices 0 to 2 are the cap at z = 0 and 3 to 5 the cap at z = 2; corner i and corner i + 3
  // share one edge along z.
  return {Vec3(-1, 0, 0), Vec3(1, 0, 0), Vec3(0, 1.5f, 0), Vec3(-1, 0, 2), Vec3(1, 0, 2), Vec3(0, 1.5f, 2)};
}
// Eight triangles: the two caps, then two each for the base, the right slope and the left slope.
// Winding decides the normal: 0, 2, 1 gives -z for the near cap, while 0, 1, 2 would turn it into
// the prism.
std::vector<std::uint32_t> PrismTriangles() {
  return {0, 2, 1, 3, 4, 5, 0, 1, 4, 0, 4, 3, 1, 2, 5, 1, 5, 4, 2, 0, 3, 2, 3, 5};
}

// For a ray with `hit` false, `distance` and `normal` are placeholders that the test does not
// read.
struct PrismRay {
  const char* name;
  Vec3 origin;  // relative to the prism object at (10, 0, 0), scaled (2, 1, 1)
  Vec3 direction;
  bool hit;
  float distance;
  Vec3 normal;
};

class PrismRayTest : public PhysicsFixture,
                     public ::testing::WithParamInterface<std::tuple<bool, PrismRay>> {};

TEST_P(PrismRayTest, HitsTheSurfaceWithItsNormal) {
  const auto& [convex, ray] = GetParam();
  engine::SceneObject& prism = Make("Prism", Vec3(10, 0, 0));
  // An uneven scale is the hard case for normals: they must be divided by the scale and normalised
  // again, not multiplied by it like points.
  prism.GetTransform().SetLocalScale(Vec3(2, 1, 1));
  auto* mesh = prism.AddComponent<engine::MeshCollider>();
  mesh->SetConvex(convex);
  ASSERT_TRUE(mesh->SetMesh(PrismVertices(), PrismTriangles()));
  RaycastHit hit;
  // The 20 unit limit matters to EndingOnTheCap, whose surface lies exactly that far away.
  const bool found = world.Raycast(Vec3(10, 0, 0) + ray.origin, ray.direction, 20.0f, hit);
  ASSERT_EQ(found, ray.hit);
  if (!found) return;
  EXPECT_EQ(hit.collider, mesh);
  EXPECT_NEAR(hit.distance, ray.distance, 1e-4f);
  // The length of the difference covers all three components at once and also fails if the
  // reported normal is not of unit length.
  EXPECT_NEAR(glm::length(hit.normal - ray.normal), 0.0f, 1e-4f);
}

// Combine runs the six rays against both the exact mesh and the hull, 12 tests in all. The prism
// is already convex, so both must agree. PastTheSlopeInsideItsBounds passes at x = 1.8, y = 1.4,
// within the bounding box, but the slope there only reaches x = 2 × (1 - 1.4 / 1.5), about 0.13.
// FromInside expects no hit on the far cap from behind. EndingOnTheCap goes from z = 22 to z = 2,
// so a hit at the full length counts.
INSTANTIATE_TEST_SUITE_P(
    Rays, PrismRayTest,
    ::testing::Combine(
        ::testing::Bool(),
        ::testing::Values(
            PrismRay{"IntoTheNearCap", Vec3(0, 0.5f, -5), Vec3(0, 0, 1), true, 5.0f, Vec3(0, 0, -1)},
            PrismRay{"IntoTheBase", Vec3(0, -5, 1), Vec3(0, 1, 0), true, 5.0f, Vec3(0, -1, 0)},
            // The sloped side meets y = 0.5 at local x = 2/3, i.e. 4/3 after scaling; its normal
            // (3, 2, 0) becomes (1.5, 2, 0) under the scale.
            PrismRay{"IntoTheSlope", Vec3(5, 0.5f, 1), Vec3(-1, 0, 0), true, 5.0f - 4.0f / 3.0f,
                     Vec3(0.6f, 0.8f, 0)},
            PrismRay{"PastTheSlopeInsideItsBounds", Vec3(1.8f, 1.4f, -5), Vec3(0, 0, 1), false, 0, Vec3(0)},
            PrismRay{"FromInside", Vec3(0, 0.5f, 1), Vec3(0, 0, 1), false, 0, Vec3(0)},
            PrismRay{"EndingOnTheCap", Vec3(0, 0.5f, 22), Vec3(0, 0, -1), true, 20.0f, Vec3(0, 0, 1)})),
    [](const auto& info) {
      // Gives names such as ConvexIntoTheSlope; the prefix keeps the two runs of a ray distinct,
      // as test names must be unique.
      return std::string(std::get<0>(info.param) ? "Convex" : "Exact") + std::get<1>(info.param).name;
    });

// Runs without a PhysicsWorld, so SetMesh() has to judge the data by itself and not rely on a
// world to refuse it.
TEST(MeshColliderDataTest, RejectsUnusableMeshesNamingTheObject) {
  engine::Runtime runtime;
  runtime.RegisterScene("Main", [](engine::Scene&) { return true; });
  runtime.LoadSceneNow("Main");
  engine::SceneObject& object = engine::CreateObject("Rock");
  auto* mesh = object.AddComponent<engine::MeshCollider>();
  // A valid mesh goes in first so that the last check can tell "kept" from "never set".
  ASSERT_TRUE(mesh->SetMesh(PrismVertices(), PrismTriangles()));

  struct Bad {
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> triangles;
    const char* says;
  };
  // Each case has a single fault, so exactly one error is due. Six vertices make 5 the highest
  // valid index. An empty list passes the multiple-of-3 rule and therefore needs its own message.
  const Bad cases[] = {
      {PrismVertices(), {0, 1, 6}, "triangle index 2 (6) is past the 6 vertices"},
      {PrismVertices(), {0, 1}, "2 triangle indices is not a multiple of 3"},
      {{Vec3(0), Vec3(1, 0, 0), Vec3(0, std::nanf(""), 0)}, {0, 1, 2}, "vertex 2 is not finite"},
      {PrismVertices(), {}, "it has no triangles"},
  };
  for (const Bad& bad : cases) {
    // A new recorder for each case keeps earlier errors out of the count.
    engine::LogRecorder recorder;
    EXPECT_FALSE(mesh->SetMesh(bad.vertices, bad.triangles));
    const std::vector<std::string> errors = recorder.Texts(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], ::testing::HasSubstr("\"Rock\""));
    EXPECT_THAT(errors[0], ::testing::HasSubstr(bad.says));
  }
  EXPECT_EQ(mesh->TriangleIndices(), PrismTriangles());  // the good mesh is kept
}

class MeshContactTest : public PhysicsFixture {};

TEST_F(MeshContactTest, BallRestsOnAMeshFloor) {
  engine::SceneObject& floor = Make("Floor", Vec3(0));
  auto* mesh = floor.AddComponent<engine::MeshCollider>();
  // Two triangles form a flat sheet without thickness. Both are wound so that their normals point
  // to +y, the side the ball comes from.
  ASSERT_TRUE(
      mesh->SetMesh({Vec3(-5, 0, -5), Vec3(5, 0, -5), Vec3(5, 0, 5), Vec3(-5, 0, 5)}, {0, 2, 1, 0, 3, 2}));
  engine::SceneObject& ball = Make("Ball", Vec3(0, 2, 0));
  AddBody(ball);
  AddSphere(ball, 0.5f);
  ContactRecorder& recorder = Record(ball);
  Step(150);
  // The ball's centre rests one radius above the sheet; falling through would leave it far below.
  EXPECT_NEAR(ball.GetTransform().Position().y, 0.5f, 0.03f);
  ASSERT_FALSE(recorder.collisions.empty());
  EXPECT_EQ(recorder.collisions.front().collider, mesh);
}

TEST_F(MeshContactTest, ConcaveMeshOnADynamicBodyCollidesAsItsHull) {
  AddBox(Make("Floor", Vec3(0, -0.5f, 0)), Vec3(10, 1, 10));
  engine::SceneObject& rock = Make("Rock", Vec3(0, 3, 0));
  // The body comes before the mesh, so the collider meets a dynamic body as soon as it is added.
  AddBody(rock);
  // Started before the collider exists, so the warning is caught whether adding the component or
  // setting its mesh raises it.
  engine::LogRecorder recorder;
  auto* mesh = rock.AddComponent<engine::MeshCollider>();
  // SetConvex() is never called, yet this succeeds: the combination earns a warning, not a
  // rejection, and the mesh then collides as its hull.
  ASSERT_TRUE(mesh->SetMesh(PrismVertices(), PrismTriangles()));
  EXPECT_THAT(recorder.Texts(engine::LogLevel::Warning),
              ::testing::Contains(::testing::HasSubstr("\"Rock\" is on a dynamic rigid body")));
  Step(150);
  // The prism's base (local y = 0) rests on the floor, give or take the hull's margin.
  EXPECT_NEAR(rock.GetTransform().Position().y, 0.0f, 0.05f);
}

}  // namespace
}  // namespace physicstest
