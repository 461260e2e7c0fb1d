/*
 * Stores triangle geometry and checks normals, texture coordinates and indices against the
 * positions present when they are set. Positions therefore go in first, and RecalculateNormals
 * comes after both positions and triangles. Accepted geometry changes end in Touch(), which raises
 * the version that users of the mesh compare to notice them.
 */
#include "engine/render/Mesh.h"

#include <atomic>

#include <glm/geometric.hpp>

#include "engine/platform/Log.h"

namespace engine {
namespace {

std::atomic<std::uint64_t> s_nextMeshId{1};

}  // namespace

Vec3 FaceNormal(const Vec3& a, const Vec3& b, const Vec3& c) {
  // The operand order decides the side: a=(0,0,0), b=(0,1,0), c=(1,0,0) gives (0,0,-1), and
  // swapping b and c flips it.
  const Vec3 normal = glm::cross(b - a, c - a);
  const float length = glm::length(normal);
  return length > 1e-12f ? normal / length : Vec3(0.0f);
}

Mesh::Mesh(std::string name) : m_name(std::move(name)), m_id(s_nextMeshId++) {}

void Mesh::SetVertices(std::vector<Vec3> vertices) {
  m_vertices = std::move(vertices);
  RecalculateBounds();
  Touch();
}

void Mesh::SetNormals(std::vector<Vec3> normals) {
  // An empty list passes at any vertex count and drops the normals.
  if (!normals.empty() && normals.size() != m_vertices.size()) {
    Log::Error("Mesh '{0}': {1} normals given for {2} vertices; normals left unchanged", m_name, normals.size(),
               m_vertices.size());
    return;
  }
  m_normals = std::move(normals);
  Touch();
}

void Mesh::SetUVs(std::vector<Vec2> uvs) {
  if (!uvs.empty() && uvs.size() != m_vertices.size()) {
    Log::Error("Mesh '{0}': {1} texture coordinates given for {2} vertices; left unchanged", m_name, uvs.size(),
               m_vertices.size());
    return;
  }
  m_uvs = std::move(uvs);
  Touch();
}

bool Mesh::SetTriangles(std::vector<std::uint32_t> indices, int subMesh) {
  if (subMesh != 0) {
    Log::Error("Mesh '{0}': sub-mesh {1} does not exist (only sub-mesh 0 is supported)", m_name, subMesh);
    return false;
  }
  if (indices.size() % 3 != 0) {
    Log::Error("Mesh '{0}': {1} triangle indices is not a multiple of 3", m_name, indices.size());
    return false;
  }
  // The whole list is checked before it is stored, so a refused one leaves the old triangles and
  // the version as they were.
  for (std::uint32_t index : indices) {
    if (index >= m_vertices.size()) {
      Log::Error("Mesh '{0}': triangle index {1} is out of range ({2} vertices)", m_name, index, m_vertices.size());
      return false;
    }
  }
  m_indices = std::move(indices);
  Touch();
  return true;
}

void Mesh::RecalculateNormals() {
  std::vector<Vec3> sums(m_vertices.size(), Vec3(0.0f));
  // SetVertices can shrink the positions under existing indices, so these are checked again here;
  // if they fail, the sums stay zero and every normal becomes (0,1,0).
  if (IsValid()) {
    for (std::size_t i = 0; i + 2 < m_indices.size(); i += 3) {
      const std::uint32_t a = m_indices[i], b = m_indices[i + 1], c = m_indices[i + 2];
      const Vec3 normal = FaceNormal(m_vertices[a], m_vertices[b], m_vertices[c]);
      // Face normals have unit length, so a large triangle counts no more than a small one:
      // (1,0,0) plus (0,1,0) ends as about (0.71,0.71,0).
      sums[a] += normal;
      sums[b] += normal;
      sums[c] += normal;
    }
  }
  for (Vec3& normal : sums) {
    const float length = glm::length(normal);
    // A vertex no triangle uses (or only degenerate ones) points up rather than nowhere.
    normal = length > 1e-12f ? normal / length : Vec3(0.0f, 1.0f, 0.0f);
  }
  m_normals = std::move(sums);
  Touch();
}

void Mesh::RecalculateBounds() {
  if (m_vertices.empty()) {
    m_bounds = Bounds{};
    return;
  }
  Vec3 min = m_vertices.front();
  Vec3 max = min;
  for (const Vec3& vertex : m_vertices) {
    min = glm::min(min, vertex);
    max = glm::max(max, vertex);
  }
  m_bounds = Bounds::FromMinMax(min, max);
}

void Mesh::Clear() {
  m_vertices.clear();
  m_normals.clear();
  m_uvs.clear();
  m_indices.clear();
  m_bounds = Bounds{};
  Touch();
}

bool Mesh::IsValid() const {
  if (m_indices.size() % 3 != 0) return false;
  for (std::uint32_t index : m_indices) {
    if (index >= m_vertices.size()) return false;
  }
  return true;
}

}  // namespace engine
