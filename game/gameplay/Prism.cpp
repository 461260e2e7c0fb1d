/*
 * Builds a prism mesh from a side count and gives it to the object's collider and renderer.
 * BuildMesh fills one vertex list in a fixed order, first the two cap rings and then four corners
 * per side, and Triangles relies on exactly that order for its indices. Changing the layout in one
 * helper therefore means changing the others too.
 */
#include "game/gameplay/Prism.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/physics/MeshCollider.h"
#include "engine/platform/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"

namespace {

constexpr float kHalfDepth = 0.5f;

// The corners of both rings: front (z −0.5) at 0 … n − 1, back (z +0.5) at n … 2n − 1, the
// i-th being (0, 1, 0) turned about z by 360° / n × i.
void AddRings(int n, std::vector<engine::Vec3>& vertices) {
  std::vector<engine::Vec3> ring;
  ring.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    // For n = 4 the corners are (0, 1), (-1, 0), (0, -1) and (1, 0), counter-clockwise when seen
    // from +z.
    const float theta = 2.0f * std::numbers::pi_v<float> / static_cast<float>(n) * static_cast<float>(i);
    ring.emplace_back(-std::sin(theta), std::cos(theta), 0.0f);
  }
  for (const engine::Vec3& point : ring) vertices.push_back(point + engine::Vec3(0.0f, 0.0f, -kHalfDepth));
  for (const engine::Vec3& point : ring) vertices.push_back(point + engine::Vec3(0.0f, 0.0f, kHalfDepth));
}

// Each side gets its own four corners, so its normal is not shared with the caps.
void AddSideCorners(int n, std::vector<engine::Vec3>& vertices) {
  for (int k = 0; k < n; ++k) {
    // Wraps round, so the last side joins corner n − 1 to corner 0.
    const int next = (k + 1) % n;
    // Copied out before the push_back calls, since growing the vector could invalidate references
    // into it.
    const engine::Vec3 corners[4] = {
        vertices[static_cast<std::size_t>(k)], vertices[static_cast<std::size_t>(next)],
        vertices[static_cast<std::size_t>(n + next)], vertices[static_cast<std::size_t>(n + k)]};
    for (const engine::Vec3& corner : corners) vertices.push_back(corner);
  }
}

// Each cap is a fan of n − 2 triangles and each side is two triangles: for n = 6 that is 24 cap
// indices plus 36 side indices, 60 in all. The two fans wind in opposite directions so that the
// caps face away from each other. With n = 2 the fans are empty.
std::vector<std::uint32_t> Triangles(int n) {
  const auto u = [](int value) { return static_cast<std::uint32_t>(value); };
  std::vector<std::uint32_t> indices;
  indices.reserve(static_cast<std::size_t>(12 * n - 12));
  for (int j = 0; j + 2 < n; ++j) indices.insert(indices.end(), {0u, u(j + 2), u(j + 1)});
  for (int j = 0; j + 2 < n; ++j) indices.insert(indices.end(), {u(n), u(n + j + 1), u(n + j + 2)});
  for (int k = 0; k < n; ++k) {
    // Side corners start after the 2n ring vertices: for n = 6, side 1 uses vertices 16 to 19.
    const int s = 2 * n + 4 * k;
    indices.insert(indices.end(), {u(s), u(s + 1), u(s + 2), u(s + 2), u(s + 3), u(s)});
  }
  return indices;
}

}  // namespace

std::shared_ptr<engine::Mesh> Prism::BuildMesh(int sides) {
  // Checked before any size is computed, as zero would divide by zero and a negative count would
  // turn into a huge reserve.
  if (sides < 2 || sides > kMaxSides) return nullptr;
  std::vector<engine::Vec3> vertices;
  vertices.reserve(static_cast<std::size_t>(6 * sides));
  AddRings(sides, vertices);
  AddSideCorners(sides, vertices);
  auto mesh = std::make_shared<engine::Mesh>("Prism");
  mesh->SetVertices(std::move(vertices));
  mesh->SetTriangles(Triangles(sides));
  // Comes last because normals are derived from both the vertices and the triangles.
  mesh->RecalculateNormals();
  return mesh;
}

void Prism::Awake() {
  std::shared_ptr<engine::Mesh> mesh = BuildMesh(n);
  if (!mesh) {
    engine::Log::Error("[Prism] {0}: {1} sides cannot make a prism (2 to {2}); no mesh is built",
                       Owner().Path(), n, kMaxSides);
    return;
  }
  // The collider is served first because the mesh pointer is moved into the renderer afterwards.
  // Either component may be absent.
  if (auto* collider = Owner().GetComponent<engine::MeshCollider>()) {
    collider->SetMesh(mesh->Vertices(), mesh->Triangles());
  }
  if (auto* renderer = Owner().GetComponent<engine::MeshRenderer>()) renderer->SetMesh(std::move(mesh));
}

void Prism::Describe(engine::ComponentType<Prism>& type) { type.Field("n", &Prism::n); }
