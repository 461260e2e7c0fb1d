/*
 * Checks mesh data from three sides: a prism built by hand, the rules Mesh enforces on its arrays,
 * and the built-in shapes. The prism goes through SetVertices, SetTriangles and RecalculateNormals
 * in that order, as indices are checked against the vertices and normals are derived from both.
 * Winding is tested against normals throughout, because a triangle wound the wrong way would be
 * culled even if it were lit correctly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/platform/Log.h"
#include "engine/render/BuiltinMeshes.h"
#include "engine/render/Mesh.h"

namespace {

using engine::Mesh;
using engine::Vec2;
using engine::Vec3;

// The game's prism: n ring vertices at the front (z = -0.5) and back (z = +0.5), four copies per
// side face, caps as triangle fans and two triangles per side.
std::shared_ptr<Mesh> BuildPrism(int n) {
  // n front and n back ring vertices for the caps, then 4n for the sides: 36 for a hexagon.
  std::vector<Vec3> vertices(6 * n);
  for (int i = 0; i < n; ++i) {
    const float theta = glm::radians(360.0f / n * i);
    // The ring starts at the top (+y) and turns towards -x, which decides the winding of the
    // triangles below.
    const Vec3 ring(-std::sin(theta), std::cos(theta), 0.0f);
    vertices[i] = ring + Vec3(0, 0, -0.5f);
    vertices[n + i] = ring + Vec3(0, 0, 0.5f);
  }
  // Sides get copies of the ring vertices, since a vertex shared with a cap or a neighbouring side
  // could carry only one normal and the edge would no longer be flat. The modulo joins the last
  // side back to vertex 0.
  for (int k = 0; k < n; ++k) {
    vertices[2 * n + 4 * k] = vertices[k];
    vertices[2 * n + 4 * k + 1] = vertices[(k + 1) % n];
    vertices[2 * n + 4 * k + 2] = vertices[n + (k + 1) % n];
    vertices[2 * n + 4 * k + 3] = vertices[n + k];
  }
  std::vector<std::uint32_t> triangles;
  auto add = [&](int a, int b, int c) {
    triangles.insert(triangles.end(), {static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b),
                                       static_cast<std::uint32_t>(c)});
  };
  // Each cap is a fan of n - 2 triangles around its first vertex. The front one takes its corners
  // in the opposite order to the back one, so that they face opposite ways.
  for (int j = 0; j <= n - 3; ++j) add(0, j + 2, j + 1);
  for (int j = 0; j <= n - 3; ++j) add(n, n + j + 1, n + j + 2);
  // Side k owns the four vertices from s on, and its two triangles share the diagonal from s to s
  // + 2.
  for (int k = 0; k < n; ++k) {
    const int s = 2 * n + 4 * k;
    add(s, s + 1, s + 2);
    add(s + 2, s + 3, s);
  }
  auto mesh = std::make_shared<Mesh>("Prism");
  mesh->SetVertices(std::move(vertices));
  // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that returns
  // a value.
  EXPECT_TRUE(mesh->SetTriangles(std::move(triangles)));
  mesh->RecalculateNormals();
  return mesh;
}

// Every triangle's corners carry that triangle's own normal, perpendicular to its edges.
void ExpectFlat(const Mesh& mesh) {
  const auto& v = mesh.Vertices();
  const auto& normals = mesh.Normals();
  const auto& t = mesh.Triangles();
  // A failure here leaves only this helper; the calling test carries on.
  ASSERT_EQ(normals.size(), v.size());
  for (std::size_t i = 0; i < t.size(); i += 3) {
    const Vec3 face = engine::FaceNormal(v[t[i]], v[t[i + 1]], v[t[i + 2]]);
    // A zero face normal gives no direction to compare with.
    if (face == Vec3(0.0f)) continue;
    for (int corner = 0; corner < 3; ++corner) {
      const Vec3& normal = normals[t[i + corner]];
      EXPECT_NEAR(glm::dot(normal, face), 1.0f, 1e-5f) << "triangle " << i / 3 << " corner " << corner;
      EXPECT_NEAR(glm::dot(normal, v[t[i + 1]] - v[t[i]]), 0.0f, 1e-5f);
      EXPECT_NEAR(glm::dot(normal, v[t[i + 2]] - v[t[i]]), 0.0f, 1e-5f);
    }
  }
}

// For n sides the counts are 6n vertices and 12n - 12 indices: two caps of 3(n - 2) and 6 for each
// side. Six sides give 36 and 60.
struct PrismCase {
  int sides;
  std::size_t vertices;
  std::size_t indices;
};

class PrismTest : public ::testing::TestWithParam<PrismCase> {};

TEST_P(PrismTest, CountsAndFlatOutwardFaces) {
  const PrismCase c = GetParam();
  const auto prism = BuildPrism(c.sides);
  EXPECT_EQ(prism->VertexCount(), c.vertices);
  EXPECT_EQ(prism->Triangles().size(), c.indices);
  ExpectFlat(*prism);
  if (c.sides < 3) return;  // two sides make no closed solid, so "outward" means nothing
  const auto& v = prism->Vertices();
  const auto& t = prism->Triangles();
  for (std::size_t i = 0; i < t.size(); i += 3) {
    // The prism is convex and centred on the origin, so the direction to a triangle's centroid
    // points outwards and a negative dot product means reversed winding.
    const Vec3 centroid = (v[t[i]] + v[t[i + 1]] + v[t[i + 2]]) / 3.0f;
    EXPECT_GT(glm::dot(prism->Normals()[t[i]], centroid), 0.0f) << "triangle " << i / 3 << " faces inwards";
  }
  // Front cap faces -z, back cap +z.
  EXPECT_NEAR(prism->Normals()[0].z, -1.0f, 1e-5f);
  // Index n is the first vertex of the back ring.
  EXPECT_NEAR(prism->Normals()[c.sides].z, 1.0f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Sides, PrismTest,
                         ::testing::Values(PrismCase{2, 12, 12}, PrismCase{3, 18, 24}, PrismCase{4, 24, 36},
                                           PrismCase{6, 36, 60}, PrismCase{8, 48, 84}));

TEST(MeshTest, HexagonalPrismBounds) {
  const auto prism = BuildPrism(6);
  const engine::Bounds bounds = prism->GetBounds();
  EXPECT_NEAR(bounds.Max().y, 1.0f, 1e-6f);
  EXPECT_NEAR(bounds.Min().y, -1.0f, 1e-6f);
  // A corner points straight up, so y reaches the full radius of 1, while the widest corners lie
  // 60 degrees round and reach only about 0.866 in x.
  EXPECT_NEAR(bounds.Max().x, std::sin(glm::radians(60.0f)), 1e-6f);
  EXPECT_NEAR(bounds.Min().z, -0.5f, 1e-6f);
  EXPECT_NEAR(bounds.Max().z, 0.5f, 1e-6f);
}

TEST(MeshTest, RefusesBrokenTrianglesAndKeepsThePreviousOnes) {
  engine::LogRecorder log;
  Mesh mesh("Broken");
  mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  ASSERT_TRUE(mesh.SetTriangles({0, 2, 1}));
  // Taken after the good call, so that the three refusals can be shown to leave it alone.
  const std::uint64_t version = mesh.Version();
  // With three vertices the highest index is 2. The next call fails because two indices make no
  // whole triangle.
  EXPECT_FALSE(mesh.SetTriangles({0, 1, 3}));
  EXPECT_FALSE(mesh.SetTriangles({0, 1}));
  EXPECT_FALSE(mesh.SetTriangles({0, 2, 1}, 1));
  EXPECT_EQ(mesh.Triangles(), (std::vector<std::uint32_t>{0, 2, 1}));
  EXPECT_EQ(mesh.Version(), version);
  const auto errors = log.Texts(engine::LogLevel::Error);
  // One error for each refused call, in call order, so the first is the one about index 3.
  ASSERT_EQ(errors.size(), 3u);
  for (const auto& error : errors) EXPECT_NE(error.find("'Broken'"), std::string::npos) << error;
  EXPECT_NE(errors[0].find("index 3"), std::string::npos);
}

TEST(MeshTest, ShrinkingTheVerticesLeavesAMeshThatReportsItselfInvalid) {
  Mesh mesh;
  mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  ASSERT_TRUE(mesh.SetTriangles({0, 2, 1}));
  EXPECT_TRUE(mesh.IsValid());
  // Replacing the vertices does not drop the triangles, which now point at vertices 1 and 2 that
  // no longer exist. Callers that shrink a mesh must set new triangles before it is valid again.
  mesh.SetVertices({{0, 0, 0}});
  EXPECT_FALSE(mesh.IsValid());
  mesh.RecalculateNormals();  // must not read past the vertices
  EXPECT_EQ(mesh.Normals().size(), 1u);
}

TEST(MeshTest, EveryChangeBumpsTheVersion) {
  Mesh mesh;
  std::uint64_t last = mesh.Version();
  // Moves the baseline on with each call, so a check covers only the change made since the
  // previous check.
  auto changed = [&] {
    const bool bumped = mesh.Version() > last;
    last = mesh.Version();
    return bumped;
  };
  mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  EXPECT_TRUE(changed());
  mesh.SetTriangles({0, 2, 1});
  EXPECT_TRUE(changed());
  mesh.RecalculateNormals();
  EXPECT_TRUE(changed());
  mesh.SetUVs({{0, 0}, {1, 0}, {0, 1}});
  EXPECT_TRUE(changed());
  mesh.Clear();
  EXPECT_TRUE(changed());
  // Two empty meshes still get different ids, so contents play no part in identity.
  EXPECT_NE(Mesh().Id(), Mesh().Id());
}

// Expected full size and vertex count of one shape.
struct BuiltinCase {
  const char* name;
  Vec3 size;
  std::size_t vertices;  // 0: not pinned
  int segments = 0;      // a round shape's coarser build; 0: the built-in instance
};

// Returns null for an unknown name, or for segments on a shape that is not round.
std::shared_ptr<const engine::Mesh> MeshOf(const BuiltinCase& c) {
  return c.segments ? engine::SharedRoundMesh(c.name, c.segments) : engine::BuiltinMesh(c.name);
}

class BuiltinMeshTest : public ::testing::TestWithParam<BuiltinCase> {};

TEST_P(BuiltinMeshTest, ShapeSizeAndWindingAgreeWithNormals) {
  const BuiltinCase c = GetParam();
  const auto mesh = MeshOf(c);
  ASSERT_NE(mesh, nullptr);
  EXPECT_TRUE(mesh->IsValid());
  EXPECT_FALSE(mesh->Triangles().empty());
  EXPECT_EQ(mesh->Normals().size(), mesh->VertexCount());
  EXPECT_EQ(mesh->Uvs().size(), mesh->VertexCount());
  if (c.vertices) {
    EXPECT_EQ(mesh->VertexCount(), c.vertices);
  }
  const Vec3 size = mesh->GetBounds().Size();
  EXPECT_NEAR(size.x, c.size.x, 1e-4f);
  EXPECT_NEAR(size.y, c.size.y, 1e-4f);
  EXPECT_NEAR(size.z, c.size.z, 1e-4f);
  EXPECT_NEAR(glm::length(mesh->GetBounds().center), 0.0f, 1e-4f);
  // The winding the renderer culls by must agree with the normals it lights by.
  const auto& v = mesh->Vertices();
  const auto& t = mesh->Triangles();
  for (std::size_t i = 0; i < t.size(); i += 3) {
    const Vec3 face = engine::FaceNormal(v[t[i]], v[t[i + 1]], v[t[i + 2]]);
    for (int corner = 0; corner < 3; ++corner) {
      // Round shapes have smooth normals that lean away from the flat face, so equality would be
      // too strict. For unit vectors, 0.5 allows up to 60 degrees.
      EXPECT_GT(glm::dot(face, mesh->Normals()[t[i + corner]]), 0.5f) << c.name << " triangle " << i / 3;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, BuiltinMeshTest,
                         ::testing::Values(BuiltinCase{"Cube", {1, 1, 1}, 24}, BuiltinCase{"Plane", {10, 0, 10}, 121},
                                           BuiltinCase{"Sphere", {1, 1, 1}, 0}, BuiltinCase{"Cylinder", {1, 2, 1}, 0},
                                           BuiltinCase{"Capsule", {1, 2, 1}, 0}, BuiltinCase{"Quad", {1, 1, 0}, 4},
                                           BuiltinCase{"Sphere", {1, 1, 1}, 0, 8}, BuiltinCase{"Sphere", {1, 1, 1}, 0, 12},
                                           BuiltinCase{"Cylinder", {1, 2, 1}, 0, 8},
                                           BuiltinCase{"Capsule", {1, 2, 1}, 0, 16}),
                         [](const auto& info) {
                           // Test names must be unique within the suite, so a coarser build adds
                           // its segment count: Sphere, Sphere8, Sphere12.
                           return std::string(info.param.name) +
                                  (info.param.segments ? std::to_string(info.param.segments) : "");
                         });

TEST(BuiltinMeshTest, ClosedShapesFaceOutwardAndFlatOnesFaceTheirWay) {
  for (const char* name : {"Cube", "Sphere", "Cylinder", "Capsule"}) {
    for (int segments : {0, 8, 12, 16}) {
      // The cube has no segmented build, so it asks for the built-in instance on each round.
      const auto mesh = MeshOf({name, {}, 0, std::string_view(name) == "Cube" ? 0 : segments});
      for (std::size_t i = 0; i < mesh->VertexCount(); ++i) {
        // These shapes are convex and centred on the origin, so a vertex position itself serves as
        // the outward direction.
        EXPECT_GT(glm::dot(mesh->Normals()[i], mesh->Vertices()[i]), 0.0f) << name << segments << " vertex " << i;
      }
    }
  }
  for (const Vec3& normal : engine::BuiltinMesh("Plane")->Normals()) EXPECT_EQ(normal, Vec3(0, 1, 0));
  for (const Vec3& normal : engine::BuiltinMesh("Quad")->Normals()) EXPECT_EQ(normal, Vec3(0, 0, -1));
}

TEST(BuiltinMeshTest, SharedInstancesAndFreshCopies) {
  EXPECT_EQ(engine::BuiltinMesh("Cube"), engine::BuiltinMesh("Cube"));
  const auto copy = engine::MakeBuiltinMesh("Cube");
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy.get(), engine::BuiltinMesh("Cube").get());
  // Emptying the copy must not touch the shared cube, which other users hold.
  copy->Clear();
  EXPECT_EQ(engine::BuiltinMesh("Cube")->VertexCount(), 24u);
  // Names are case-sensitive, and an unknown one gives null.
  EXPECT_EQ(engine::BuiltinMesh("cube"), nullptr);
  EXPECT_EQ(engine::MakeBuiltinMesh("Teapot"), nullptr);
  // Asking for the standard segment count returns the built-in instance itself, not an equal
  // second mesh.
  EXPECT_EQ(engine::SharedRoundMesh("Sphere", engine::kRoundMeshSegments), engine::BuiltinMesh("Sphere"));
  EXPECT_EQ(engine::SharedRoundMesh("Sphere", 8), engine::SharedRoundMesh("Sphere", 8));
  // The cube is not a round shape, and two segments are too few to build one.
  EXPECT_EQ(engine::SharedRoundMesh("Cube", 8), nullptr);
  EXPECT_EQ(engine::MakeRoundMesh("Sphere", 2), nullptr);
  for (auto name : engine::BuiltinMeshNames()) EXPECT_TRUE(engine::IsBuiltinMeshName(name));
}

}  // namespace
