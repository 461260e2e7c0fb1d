#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

template <class T>
class ComponentType;

struct MeshHull;
struct TriangleMesh;

// A collider from geometry built in code: vertices in the object's local frame and triangles as
// index triples, wound counter-clockwise seen from outside (rays only hit front faces, so a ray
// starting inside a closed mesh does not report it). Static use gets the exact triangle mesh;
// marked convex, or on a dynamic rigid body (Bullet cannot move a concave mesh), it collides as
// the convex hull of its vertices.
class MeshCollider : public Collider {
 public:
  MeshCollider();
  ~MeshCollider() override;

  // Replaces the mesh. False, with an error naming the object, when the data is unusable (index
  // out of range, count not a multiple of 3, non-finite vertex, no triangles); the collider then
  // keeps its previous mesh.
  bool SetMesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> triangleIndices);
  // The mesh as last set.
  const std::vector<Vec3>& Vertices() const { return m_vertices; }
  const std::vector<std::uint32_t>& TriangleIndices() const { return m_triangles; }
  // Whether it collides and is hit as the convex hull of its vertices.
  bool IsConvex() const { return m_convex; }
  void SetConvex(bool convex);

  // Scene data fields: those of Collider, then convex, vertices, triangles.
  static void Describe(ComponentType<MeshCollider>& type);

  // Internal: used by the physics world.
  void BuildShape(const ShapeRequest& request, ColliderShape& out) const override;

 private:
  void BuildTriangleShape(const ShapeRequest& request, ColliderShape& out) const;
  void BuildHullShape(const ShapeRequest& request, ColliderShape& out) const;

  std::vector<Vec3> m_vertices;
  std::vector<std::uint32_t> m_triangles;
  bool m_convex = false;
  // Built from the fields on first use and shared with the shapes made from them, so a shape in
  // the world never outlives its data.
  mutable std::shared_ptr<TriangleMesh> m_triangleMesh;
  mutable std::shared_ptr<MeshHull> m_hull;
  mutable bool m_warnedDynamicConcave = false;
};

}  // namespace engine
