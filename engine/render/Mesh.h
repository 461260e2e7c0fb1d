#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Bounds.h"

namespace engine {

// Triangle geometry built in code or by BuiltinMeshes: positions, normals, texture coordinates
// and one list of triangle indices (sub-mesh 0). Front faces wind clockwise as seen from the
// side their normal points to (the convention the game's own mesh code was written for).
// Meshes are shared through std::shared_ptr; the renderer re-uploads one whenever Version()
// changes.
class Mesh {
 public:
  explicit Mesh(std::string name = "Mesh");

  const std::string& Name() const { return m_name; }
  void SetName(std::string name) { m_name = std::move(name); }

  // Replaces the positions and recomputes the bounds.
  void SetVertices(std::vector<Vec3> vertices);
  const std::vector<Vec3>& Vertices() const { return m_vertices; }
  std::size_t VertexCount() const { return m_vertices.size(); }

  // Replaces the normals (one per vertex; other counts are refused with an error log).
  void SetNormals(std::vector<Vec3> normals);
  const std::vector<Vec3>& Normals() const { return m_normals; }

  // Replaces the texture coordinates (one per vertex; other counts are refused with an error log).
  void SetUVs(std::vector<Vec2> uvs);
  const std::vector<Vec2>& Uvs() const { return m_uvs; }

  // Replaces the triangle indices of a sub-mesh. Only sub-mesh 0 exists; a list whose size is
  // not a multiple of 3 or that names a missing vertex is refused with an error log naming
  // the mesh. Returns whether the list was taken.
  bool SetTriangles(std::vector<std::uint32_t> indices, int subMesh = 0);
  const std::vector<std::uint32_t>& Triangles() const { return m_indices; }

  // Normals from the triangles: each vertex gets the normalised sum of the face normals of the
  // triangles that use it. Vertices are never merged, so faces with their own vertices (the
  // prisms, the built-in cube) come out flat.
  void RecalculateNormals();
  // Recomputes the bounds from the positions (SetVertices does this itself).
  void RecalculateBounds();
  const Bounds& GetBounds() const { return m_bounds; }

  // Empties the mesh.
  void Clear();
  // Whether every index names a vertex and the index count is a multiple of 3.
  bool IsValid() const;

  // A process-unique identity (never reused) and a counter bumped by every change.
  std::uint64_t Id() const { return m_id; }
  std::uint64_t Version() const { return m_version; }

 private:
  void Touch() { ++m_version; }

  std::string m_name;
  std::vector<Vec3> m_vertices;
  std::vector<Vec3> m_normals;
  std::vector<Vec2> m_uvs;
  std::vector<std::uint32_t> m_indices;
  Bounds m_bounds;
  std::uint64_t m_id;
  std::uint64_t m_version = 1;
};

// The unit normal of triangle (a, b, c) for the winding above; zero for a degenerate triangle.
Vec3 FaceNormal(const Vec3& a, const Vec3& b, const Vec3& c);

}  // namespace engine
