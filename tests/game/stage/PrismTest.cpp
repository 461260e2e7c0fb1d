// Prism props: the code-built mesh (counts, corners, triangle order, flat outward faces) and its
// hand-over to the renderer and the collider.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "StageFixture.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/gameplay/Prism.h"

namespace stagetest {
namespace {

using engine::Vec3;

// The two caps use 2n vertices and the n sides 4 each, which makes 6n. The caps have n - 2
// triangles each and the sides 2 each, so 4n - 4 triangles or 12n - 12 indices. For n = 6 that is
// 36 vertices, 60 indices and 20 triangles. The smallest count, 2, gives caps without triangles.
TEST(PrismMeshTest, CountsAreSixNVerticesAndTwelveNMinusTwelveIndices) {
  for (int n : {2, 3, 4, 6, 12, 64}) {
    std::shared_ptr<engine::Mesh> mesh = Prism::BuildMesh(n);
    ASSERT_NE(mesh, nullptr) << n;
    EXPECT_EQ(mesh->VertexCount(), static_cast<std::size_t>(6 * n)) << n;
    EXPECT_EQ(mesh->Triangles().size(), static_cast<std::size_t>(12 * n - 12)) << n;
    EXPECT_TRUE(mesh->IsValid()) << n;
  }
  EXPECT_EQ(Prism::BuildMesh(6)->Triangles().size() / 3, 20u);
}

// The caps are fans around their first vertex, with the front one wound the other way so that both
// face outwards. Sides start at vertex 2n and use two triangles over four vertices of their own.
TEST(PrismMeshTest, TrianglesComeInCapCapSideOrder) {
  const std::vector<std::uint32_t> expected = {0,  2,  1,                // front cap
                                               3,  4,  5,                // back cap
                                               6,  7,  8,  8,  9,  6,    // side 0
                                               10, 11, 12, 12, 13, 10,   // side 1
                                               14, 15, 16, 16, 17, 14};  // side 2
  EXPECT_EQ(Prism::BuildMesh(3)->Triangles(), expected);
  // With n = 6 each cap has 4 triangles, hence 12 indices. The back cap fans from vertex 6, and
  // the last side starts at 2 * 6 + 4 * 5 = 32.
  const std::vector<std::uint32_t> hexagon = Prism::BuildMesh(6)->Triangles();
  EXPECT_EQ(std::vector<std::uint32_t>(hexagon.begin(), hexagon.begin() + 12),
            (std::vector<std::uint32_t>{0, 2, 1, 0, 3, 2, 0, 4, 3, 0, 5, 4}));
  EXPECT_EQ(std::vector<std::uint32_t>(hexagon.begin() + 12, hexagon.begin() + 24),
            (std::vector<std::uint32_t>{6, 7, 8, 6, 8, 9, 6, 9, 10, 6, 10, 11}));
  EXPECT_EQ(std::vector<std::uint32_t>(hexagon.end() - 6, hexagon.end()),
            (std::vector<std::uint32_t>{32, 33, 34, 34, 35, 32}));
}

TEST(PrismMeshTest, RingsAreTheTurnedUnitUpVectorAndSidesCopyTheirCorners) {
  const int n = 6;
  const std::shared_ptr<engine::Mesh> mesh = Prism::BuildMesh(n);
  const std::vector<Vec3>& v = mesh->Vertices();
  for (int i = 0; i < n; ++i) {
    // Corner i is the up vector turned by i / n of a circle. For n = 6 and i = 1 that is 60
    // degrees, giving x = -0.866 and y = 0.5. The front ring at z -0.5 fills 0 to n - 1, the back
    // ring at z 0.5 fills n to 2n - 1.
    const float theta = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / n;
    const Vec3 ring(-std::sin(theta), std::cos(theta), 0.0f);
    EXPECT_LT(glm::length(v[i] - (ring + Vec3(0, 0, -0.5f))), 1e-6f) << i;
    EXPECT_LT(glm::length(v[n + i] - (ring + Vec3(0, 0, 0.5f))), 1e-6f) << i;
  }
  EXPECT_LT(glm::length(v[1] - Vec3(-std::sqrt(3.0f) / 2, 0.5f, -0.5f)), 1e-6f) << "turns towards -x first";
  for (int k = 0; k < n; ++k) {
    const int s = 2 * n + 4 * k;
    // The last side wraps round to corner 0; without the modulo, k = 5 would read front corner 6,
    // which belongs to the back ring.
    const int next = (k + 1) % n;
    // Compared exactly because side corners are copies of ring corners. They are duplicated so
    // that each face can have its own normal.
    EXPECT_EQ(v[s], v[k]);
    EXPECT_EQ(v[s + 1], v[next]);
    EXPECT_EQ(v[s + 2], v[n + next]);
    EXPECT_EQ(v[s + 3], v[n + k]);
  }
}

TEST(PrismMeshTest, EveryFaceIsFlatAndFacesOutwards) {
  // Starts at 3 because with 2 sides both side faces lie in the plane x = 0 through the origin,
  // where the outward test below would give 0.
  for (int n : {3, 6, 9}) {
    std::shared_ptr<engine::Mesh> mesh = Prism::BuildMesh(n);
    const std::vector<Vec3>& v = mesh->Vertices();
    const std::vector<Vec3>& normals = mesh->Normals();
    const std::vector<std::uint32_t>& t = mesh->Triangles();
    ASSERT_EQ(normals.size(), v.size());
    for (std::size_t i = 0; i < t.size(); i += 3) {
      const Vec3 face = engine::FaceNormal(v[t[i]], v[t[i + 1]], v[t[i + 2]]);
      const Vec3 centre = (v[t[i]] + v[t[i + 1]] + v[t[i + 2]]) / 3.0f;
      // The prism is convex and centred on the origin, so a face points outwards when its normal
      // agrees in direction with its centre. A reversed winding flips the sign.
      EXPECT_GT(glm::dot(face, centre), 0.0f) << "n " << n << ", triangle " << i / 3 << " faces inwards";
      for (std::size_t corner = 0; corner < 3; ++corner) {
        // Flat shading needs the vertex normals to equal the face normal; normals averaged with a
        // neighbouring face would miss it.
        EXPECT_LT(glm::length(normals[t[i + corner]] - face), 1e-5f) << "n " << n << ", triangle " << i / 3;
      }
    }
  }
}

// The upper limit is inclusive: kMaxSides still builds and one more returns null.
TEST(PrismMeshTest, TooFewOrFarTooManySidesBuildNothing) {
  for (int n : {1, 0, -3, Prism::kMaxSides + 1}) EXPECT_EQ(Prism::BuildMesh(n), nullptr) << n;
  EXPECT_NE(Prism::BuildMesh(Prism::kMaxSides), nullptr);
}

class PrismTest : public StageFixture {};

TEST_F(PrismTest, CreationGivesTheMeshToTheRendererAndTheCollider) {
  Build(R"({"name": "Prop", "position": [0, 0, 10], "components": [
             {"type": "Prism"}, {"type": "MeshRenderer"}, {"type": "MeshCollider"}]},
           {"name": "Square", "position": [10, 0, 10], "components": [
             {"type": "Prism", "fields": {"n": 4}}, {"type": "MeshRenderer"}]})");
  const engine::MeshRenderer& renderer = Get<engine::MeshRenderer>("Prop");
  ASSERT_NE(renderer.GetMesh(), nullptr);
  // 36 vertices mean the default is 6 sides, as "Prop" sets no n.
  EXPECT_EQ(renderer.GetMesh()->VertexCount(), 36u);
  const engine::MeshCollider& collider = Get<engine::MeshCollider>("Prop");
  EXPECT_EQ(collider.Vertices(), renderer.GetMesh()->Vertices());
  EXPECT_EQ(collider.TriangleIndices(), renderer.GetMesh()->Triangles());
  // 4 sides give 24 vertices, and the object shows that a MeshCollider is not required.
  EXPECT_EQ(Get<engine::MeshRenderer>("Square").GetMesh()->VertexCount(), 24u);
  Step();
  // Rays from outside meet the front cap and a flat side of the hexagon.
  engine::RaycastHit hit;
  ASSERT_TRUE(engine::Physics::Raycast(Vec3(0, 0, 0), Vec3(0, 0, 1), 20.0f, hit));
  EXPECT_EQ(&hit.collider->Owner(), &Object("Prop"));
  // The prop stands at z 10 and its front cap is half a unit nearer, so the ray travels 9.5.
  EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);
  ASSERT_TRUE(engine::Physics::Raycast(Vec3(-5, 0, 10), Vec3(1, 0, 0), 20.0f, hit));
  // The corners point along y, so along x the ray meets a flat side at √3/2, about 0.866, from the
  // centre: 5 - 0.866 is about 4.134.
  EXPECT_NEAR(hit.distance, 5.0f - std::sqrt(3.0f) / 2, 1e-4f);
}

TEST_F(PrismTest, InvalidSideCountIsReportedAndLeavesTheRendererAlone) {
  engine::LogRecorder log;
  // Loaded directly because the fixture's Build fails the test on any logged error, and here one
  // is expected.
  ASSERT_TRUE(engine::BuildSceneFromText(R"({"format": "squadsurge-scene", "version": 1, "objects": [
    {"name": "Flat", "components": [{"type": "Prism", "fields": {"n": 1}},
                                    {"type": "MeshRenderer", "fields": {"mesh": "Cube"}}]}]})",
                                         "Stage.scene"));
  Step();
  EXPECT_THAT(log.Texts(engine::LogLevel::Error),
              ::testing::ElementsAre(::testing::HasSubstr("Flat: 1 sides")));
  EXPECT_EQ(Get<engine::MeshRenderer>("Flat").MeshName(), "Cube");
}

}  // namespace
}  // namespace stagetest
