/*
 * Generates the engine's basic shapes in code and shares the finished meshes. Each shape function
 * adds vertices to a MeshBuilder, joins them by index with a rough outward direction that settles
 * the winding, and ends with Build. MakeBuiltinMesh and MakeRoundMesh choose the shape by name and
 * make a new mesh on every call. BuiltinMesh and SharedRoundMesh put a cache in front of them, so
 * repeated requests get the same read-only mesh. Unknown names give null throughout.
 */
#include "engine/render/BuiltinMeshes.h"

#include <cmath>
#include <map>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace engine {
namespace {

// Collects vertices and triangles; triangles are wound so that their face points along a given
// outward direction, which keeps every shape right without hand-checking each index.
class MeshBuilder {
 public:
  // Returns the new vertex's index for use in Triangle and Quad. Equal positions are not merged,
  // which lets faces meeting at a sharp edge keep separate normals.
  std::uint32_t Add(const Vec3& position, const Vec3& normal, const Vec2& uv) {
    m_positions.push_back(position);
    m_normals.push_back(normal);
    m_uvs.push_back(uv);
    return static_cast<std::uint32_t>(m_positions.size() - 1);
  }

  // Adds triangle (a, b, c), swapping two corners when its face would point inwards; degenerate
  // triangles (at the poles of a sphere) are dropped.
  void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, const Vec3& outward) {
    const Vec3 normal = FaceNormal(m_positions[a], m_positions[b], m_positions[c]);
    if (normal == Vec3(0.0f)) return;
    // Only the sign of the dot product matters, so `outward` need be neither exact nor of unit
    // length.
    if (glm::dot(normal, outward) < 0.0f) std::swap(b, c);
    m_indices.insert(m_indices.end(), {a, b, c});
  }

  // Two triangles over corners a-b-c-d (in order around the quad).
  void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, const Vec3& outward) {
    // Split along the a-c diagonal. Where two neighbouring corners coincide, one half is
    // degenerate and dropped while the other still fills the gap.
    Triangle(a, b, c, outward);
    Triangle(a, c, d, outward);
  }

  Vec3 Centroid(std::uint32_t a, std::uint32_t b, std::uint32_t c) const {
    return (m_positions[a] + m_positions[b] + m_positions[c]) / 3.0f;
  }

  // Moves the collected data into the mesh, so a builder is good for one Build.
  std::shared_ptr<Mesh> Build(std::string name) {
    auto mesh = std::make_shared<Mesh>(std::move(name));
    mesh->SetVertices(std::move(m_positions));
    mesh->SetNormals(std::move(m_normals));
    mesh->SetUVs(std::move(m_uvs));
    mesh->SetTriangles(std::move(m_indices));
    return mesh;
  }

 private:
  std::vector<Vec3> m_positions;
  std::vector<Vec3> m_normals;
  std::vector<Vec2> m_uvs;
  std::vector<std::uint32_t> m_indices;
};

// One flat face with its own four vertices: centre, outward normal and the two half-axes.
void AddFace(MeshBuilder& builder, const Vec3& center, const Vec3& normal, const Vec3& halfU, const Vec3& halfV) {
  const std::uint32_t a = builder.Add(center - halfU - halfV, normal, {0, 0});
  const std::uint32_t b = builder.Add(center - halfU + halfV, normal, {0, 1});
  const std::uint32_t c = builder.Add(center + halfU + halfV, normal, {1, 1});
  const std::uint32_t d = builder.Add(center + halfU - halfV, normal, {1, 0});
  builder.Quad(a, b, c, d, normal);
}

std::shared_ptr<Mesh> MakeCube() {
  MeshBuilder builder;
  const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int axis = 0; axis < 3; ++axis) {
    // The other two axes in cyclic order: for y (axis 1) these are z and x. Halving them gives a
    // cube of side 1 around the origin.
    const Vec3 u = axes[(axis + 1) % 3] * 0.5f;
    const Vec3 v = axes[(axis + 2) % 3] * 0.5f;
    for (float sign : {1.0f, -1.0f}) {
      const Vec3 normal = axes[axis] * sign;
      AddFace(builder, normal * 0.5f, normal, u, v);
    }
  }
  return builder.Build("Cube");
}

std::shared_ptr<Mesh> MakePlane() {
  // 10 x 10 cells need 11 x 11 = 121 vertices and give 200 triangles, over a square of 10 units
  // centred on the origin.
  constexpr int kCells = 10;
  MeshBuilder builder;
  for (int j = 0; j <= kCells; ++j) {
    for (int i = 0; i <= kCells; ++i) {
      const float u = static_cast<float>(i) / kCells;
      const float v = static_cast<float>(j) / kCells;
      builder.Add({-5.0f + 10.0f * u, 0.0f, -5.0f + 10.0f * v}, {0, 1, 0}, {u, v});
    }
  }
  // Must match the order of the loops above, with i running fastest: at(2, 1) is 1 * 11 + 2 = 13.
  auto at = [](int i, int j) { return static_cast<std::uint32_t>(j * (kCells + 1) + i); };
  for (int j = 0; j < kCells; ++j) {
    for (int i = 0; i < kCells; ++i) builder.Quad(at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j), {0, 1, 0});
  }
  return builder.Build("Plane");
}

std::shared_ptr<Mesh> MakeQuad() {
  MeshBuilder builder;
  // A 1 x 1 square in the xy plane, facing -z.
  AddFace(builder, Vec3(0.0f), {0, 0, -1}, {0.5f, 0, 0}, {0, 0.5f, 0});
  return builder.Build("Quad");
}

// Latitude rings from the bottom pole to the top one; `halfGap` splits the two hemispheres
// apart along y (0 for a sphere, the cylinder half-height for a capsule).
std::shared_ptr<Mesh> MakeRoundShape(std::string name, float radius, float halfGap, int segments) {
  // Rings a little closer than the segments, so the outline seen from the side is as fine.
  const int halfRings = (segments + 2) / 3;
  const float pi = glm::pi<float>();
  MeshBuilder builder;
  std::vector<std::vector<std::uint32_t>> rings;
  const int hemispheres = halfGap > 0.0f ? 2 : 1;
  // With 24 segments halfRings is 8: a sphere gets one run of 17 rings, a capsule two runs of 9.
  // Both capsule runs include the equator, once at -halfGap and once at +halfGap, and the strip
  // joining those two rings becomes the straight wall.
  const int ringsPerPart = hemispheres == 2 ? halfRings : 2 * halfRings;
  for (int part = 0; part < hemispheres; ++part) {
    for (int k = 0; k <= ringsPerPart; ++k) {
      const float polar = pi * (part * halfRings + k) / (2.0f * halfRings);  // 0 at the bottom pole
      const float offset = hemispheres == 2 ? (part == 0 ? -halfGap : halfGap) : 0.0f;
      std::vector<std::uint32_t> ring;
      // One vertex more than there are segments: the last repeats the first one's position with u
      // = 1, so the texture does not run backwards across the seam.
      for (int s = 0; s <= segments; ++s) {
        const float azimuth = 2.0f * pi * s / segments;
        const Vec3 direction(std::sin(polar) * std::cos(azimuth), -std::cos(polar), std::sin(polar) * std::sin(azimuth));
        // Height as a fraction of the whole shape. For a capsule with radius and halfGap 0.5, the
        // lower equator gets 0.25 and the upper one 0.75.
        const float v = (direction.y * radius + offset + radius + halfGap) / (2.0f * (radius + halfGap));
        ring.push_back(builder.Add(direction * radius + Vec3(0, offset, 0), direction,
                                   {static_cast<float>(s) / segments, v}));
      }
      rings.push_back(std::move(ring));
    }
  }
  for (std::size_t r = 0; r + 1 < rings.size(); ++r) {
    for (int s = 0; s < segments; ++s) {
      const std::uint32_t a = rings[r][s], b = rings[r + 1][s], c = rings[r + 1][s + 1], d = rings[r][s + 1];
      Vec3 centroid = builder.Centroid(a, b, c);
      // Measures the centroid from the centre of its own hemisphere, which makes it point outwards
      // there. Between the hemispheres y becomes 0, so the wall faces straight sideways; with no
      // gap y is unchanged.
      centroid.y = centroid.y > halfGap ? centroid.y - halfGap : centroid.y < -halfGap ? centroid.y + halfGap : 0.0f;
      builder.Quad(a, b, c, d, centroid);
    }
  }
  return builder.Build(std::move(name));
}

std::shared_ptr<Mesh> MakeCylinder(int segments) {
  constexpr float kRadius = 0.5f;
  const float pi = glm::pi<float>();
  MeshBuilder builder;
  std::vector<std::uint32_t> bottom, top;
  // The wall runs from y = -1 to 1 with radial normals. The caps below add their own rim vertices,
  // since their normals point along y and the edge must stay sharp.
  for (int s = 0; s <= segments; ++s) {
    const float azimuth = 2.0f * pi * s / segments;
    const Vec3 radial(std::cos(azimuth), 0.0f, std::sin(azimuth));
    const float u = static_cast<float>(s) / segments;
    bottom.push_back(builder.Add(radial * kRadius + Vec3(0, -1, 0), radial, {u, 0}));
    top.push_back(builder.Add(radial * kRadius + Vec3(0, 1, 0), radial, {u, 1}));
  }
  for (int s = 0; s < segments; ++s) {
    // Dropping y leaves a purely horizontal direction, as a wall needs.
    const Vec3 outward = builder.Centroid(bottom[s], top[s], top[s + 1]) * Vec3(1, 0, 1);
    builder.Quad(bottom[s], top[s], top[s + 1], bottom[s + 1], outward);
  }
  for (float side : {-1.0f, 1.0f}) {
    const Vec3 normal(0, side, 0);
    // The normal serves as the position too: the half-height is 1, so (0, side, 0) is the cap's
    // centre.
    const std::uint32_t center = builder.Add(normal, normal, {0.5f, 0.5f});
    std::vector<std::uint32_t> rim;
    for (int s = 0; s <= segments; ++s) {
      const float azimuth = 2.0f * pi * s / segments;
      const Vec2 circle(std::cos(azimuth), std::sin(azimuth));
      rim.push_back(builder.Add({circle.x * kRadius, side, circle.y * kRadius}, normal, circle * 0.5f + 0.5f));
    }
    // Both caps list their corners in the same order; Triangle turns those of the one that would
    // face inwards.
    for (int s = 0; s < segments; ++s) builder.Triangle(center, rim[s], rim[s + 1], normal);
  }
  return builder.Build("Cylinder");
}

}  // namespace

// Keep this list in step with the names MakeBuiltinMesh accepts, because IsBuiltinMeshName looks
// only here.
const std::vector<std::string_view>& BuiltinMeshNames() {
  static const std::vector<std::string_view> names{"Cube", "Plane", "Sphere", "Cylinder", "Capsule", "Quad"};
  return names;
}

bool IsBuiltinMeshName(std::string_view name) {
  for (std::string_view known : BuiltinMeshNames()) {
    if (known == name) return true;
  }
  return false;
}

std::shared_ptr<Mesh> MakeBuiltinMesh(std::string_view name) {
  if (name == "Cube") return MakeCube();
  if (name == "Plane") return MakePlane();
  if (name == "Sphere" || name == "Cylinder" || name == "Capsule") return MakeRoundMesh(name, kRoundMeshSegments);
  if (name == "Quad") return MakeQuad();
  return nullptr;
}

std::shared_ptr<Mesh> MakeRoundMesh(std::string_view name, int segments) {
  // Fewer than three segments cannot enclose a volume.
  if (segments < 3) return nullptr;
  if (name == "Sphere") return MakeRoundShape("Sphere", 0.5f, 0.0f, segments);
  if (name == "Cylinder") return MakeCylinder(segments);
  if (name == "Capsule") return MakeRoundShape("Capsule", 0.5f, 0.5f, segments);
  return nullptr;
}

std::shared_ptr<const Mesh> SharedRoundMesh(std::string_view name, int segments) {
  // The standard segment count goes to BuiltinMesh's cache, so both functions hand out the same
  // mesh object instead of two equal ones.
  if (segments == kRoundMeshSegments) return BuiltinMesh(name);
  static std::map<std::pair<std::string, int>, std::shared_ptr<const Mesh>, std::less<>> s_shared;
  const auto key = std::make_pair(std::string(name), segments);
  if (auto found = s_shared.find(key); found != s_shared.end()) return found->second;
  std::shared_ptr<const Mesh> made = MakeRoundMesh(name, segments);
  // Only successes are stored, so unknown names do not fill the map. Stored meshes stay alive
  // until the program ends.
  if (made) s_shared.emplace(key, made);
  return made;
}

std::shared_ptr<const Mesh> BuiltinMesh(std::string_view name) {
  // std::less<> lets find() compare a string_view directly, so a hit builds no temporary string.
  static std::map<std::string, std::shared_ptr<const Mesh>, std::less<>> s_shared;
  if (auto found = s_shared.find(name); found != s_shared.end()) return found->second;
  std::shared_ptr<const Mesh> made = MakeBuiltinMesh(name);
  if (made) s_shared.emplace(std::string(name), made);
  return made;
}

}  // namespace engine
