/*
 * Turns vertices and triangle indices into Bullet collision shapes, either the exact triangle mesh
 * or the convex hull of the vertices. SetMesh checks and stores the raw data; BuildShape later
 * picks one of the two forms and fills both the Bullet shape and the geometry for ray and overlap
 * tests. The costly part of each form is built unscaled on first use and cached, and the scale is
 * applied per shape. A new mesh drops both caches, while shapes already handed out keep what they
 * need alive.
 */
#include "engine/physics/MeshCollider.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <LinearMath/btConvexHullComputer.h>

#include <cmath>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/ColliderShape.h"
#include "engine/platform/Log.h"

namespace engine {

// Triangle data in the layout Bullet reads, with its bounding-volume tree.
struct TriangleMesh {
  // The array keeps raw pointers into these two vectors and the tree keeps one to the array, so
  // neither vector may grow once they are built. Members are destroyed in reverse order, which
  // takes the tree down before the data it reads.
  std::vector<btScalar> coords;
  std::vector<int> indices;
  std::unique_ptr<btTriangleIndexVertexArray> array;
  std::unique_ptr<btBvhTriangleMeshShape> bvh;
};

// Convex hull of the vertices: points for Bullet, face planes for ray tests.
struct MeshHull {
  std::vector<btVector3> points;
  HullPlanes planes;
};

namespace {

constexpr btScalar kHullMargin = 0.01f;  // Bullet pads hulls outwards by their margin

// Keeps the mesh data alive for as long as a scaled view of it exists.
class ScaledMeshShape : public btScaledBvhTriangleMeshShape {
 public:
  // The base class is built first and gets only a raw pointer, so the tree is read from the
  // parameter before the move empties it.
  ScaledMeshShape(std::shared_ptr<TriangleMesh> mesh, const btVector3& scale)
      : btScaledBvhTriangleMeshShape(mesh->bvh.get(), scale), m_mesh(std::move(mesh)) {}

 private:
  std::shared_ptr<TriangleMesh> m_mesh;
};

// Empty message when the data is usable, else what is wrong with it.
std::string MeshProblem(const std::vector<Vec3>& vertices, const std::vector<std::uint32_t>& triangles,
                        bool needTriangles) {
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    const Vec3& v = vertices[i];
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
      return "vertex " + std::to_string(i) + " is not finite";
    }
  }
  if (triangles.size() % 3 != 0) {
    return std::to_string(triangles.size()) + " triangle indices is not a multiple of 3";
  }
  for (std::size_t i = 0; i < triangles.size(); ++i) {
    if (triangles[i] >= vertices.size()) {
      return "triangle index " + std::to_string(i) + " (" + std::to_string(triangles[i]) + ") is past the " +
             std::to_string(vertices.size()) + " vertices";
    }
  }
  if (needTriangles && triangles.empty()) return "it has no triangles";
  if (!needTriangles && vertices.size() < 4) return "a convex hull needs at least 4 vertices";
  return {};
}

std::shared_ptr<TriangleMesh> MakeTriangleMesh(const std::vector<Vec3>& vertices,
                                               const std::vector<std::uint32_t>& triangles) {
  auto mesh = std::make_shared<TriangleMesh>();
  mesh->coords.reserve(vertices.size() * 3);
  for (const Vec3& v : vertices) mesh->coords.insert(mesh->coords.end(), {v.x, v.y, v.z});
  mesh->indices.assign(triangles.begin(), triangles.end());
  mesh->array = std::make_unique<btTriangleIndexVertexArray>(
      static_cast<int>(mesh->indices.size() / 3), mesh->indices.data(), static_cast<int>(3 * sizeof(int)),
      static_cast<int>(vertices.size()), mesh->coords.data(), static_cast<int>(3 * sizeof(btScalar)));
  mesh->bvh = std::make_unique<btBvhTriangleMeshShape>(mesh->array.get(), true);
  return mesh;
}

// Outward plane of one hull face, from all its corners (Newell's method copes with slivers).
void AddFacePlane(const std::vector<btVector3>& corners, const btVector3& inside, HullPlanes& planes) {
  // Summing over the edges gives a vector along the normal whose length is twice the face's area.
  // The unit square (0,0,0), (1,0,0), (1,1,0), (0,1,0) gives (0,0,2), as only its third edge adds
  // to z.
  btVector3 normal(0, 0, 0);
  btVector3 centroid(0, 0, 0);
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const btVector3& a = corners[i];
    const btVector3& b = corners[(i + 1) % corners.size()];
    normal += btVector3((a.y() - b.y()) * (a.z() + b.z()), (a.z() - b.z()) * (a.x() + b.x()),
                        (a.x() - b.x()) * (a.y() + b.y()));
    centroid += a;
  }
  if (normal.length2() < SIMD_EPSILON) return;
  normal.normalize();
  centroid /= static_cast<btScalar>(corners.size());
  // The sign comes from a point within the hull, not from the corner order. With the inside point
  // at z 0.5 and a face at z 0, a normal of (0,0,1) gives -0.5 and is flipped to (0,0,-1).
  if (normal.dot(centroid - inside) < 0) normal = -normal;
  planes.normals.push_back(normal);
  planes.offsets.push_back(normal.dot(centroid));
}

std::shared_ptr<MeshHull> MakeHull(const std::vector<Vec3>& vertices) {
  btConvexHullComputer computer;
  // Taking the address of the first vertex needs a non-empty list, which the caller's check for 4
  // vertices ensures. The two zeros ask for a hull that is not shrunk.
  computer.compute(&vertices[0].x, static_cast<int>(sizeof(Vec3)), static_cast<int>(vertices.size()), 0, 0);
  if (computer.faces.size() < 4) return nullptr;  // flat or degenerate
  auto hull = std::make_shared<MeshHull>();
  btVector3 inside(0, 0, 0);
  for (int i = 0; i < computer.vertices.size(); ++i) {
    hull->points.push_back(computer.vertices[i]);
    inside += computer.vertices[i];
  }
  inside /= static_cast<btScalar>(computer.vertices.size());
  std::vector<btVector3> corners;
  for (int f = 0; f < computer.faces.size(); ++f) {
    corners.clear();
    const btConvexHullComputer::Edge* first = &computer.edges[computer.faces[f]];
    const btConvexHullComputer::Edge* edge = first;
    // Follows the edges round the face until the first one comes up again, taking the vertex each
    // edge ends at.
    do {
      corners.push_back(computer.vertices[edge->getTargetVertex()]);
      edge = edge->getNextEdgeOfFace();
    } while (edge != first);
    AddFacePlane(corners, inside, hull->planes);
  }
  return hull;
}

// A shape that collides with nothing and is never hit: the stand-in for unusable mesh data.
void BuildNothing(ColliderShape& out) {
  out.shape = std::make_unique<btCompoundShape>();
  out.geometry = ShapeGeometry{};
}

btVector3 SafeScale(const Vec3& scale) { return ToBullet(glm::max(scale, Vec3(kMinShapeExtent))); }

}  // namespace

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

bool MeshCollider::SetMesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> triangleIndices) {
  // Checked before anything is stored, so a refused mesh leaves the collider as it was. The check
  // follows the current convex flag, so a convex collider may hold vertices without triangles.
  const std::string problem = MeshProblem(vertices, triangleIndices, !m_convex);
  if (!problem.empty()) {
    Log::Error("[Physics] mesh collider on \"{0}\" rejected its mesh: {1}", Owner().Path(), problem);
    return false;
  }
  m_vertices = std::move(vertices);
  m_triangles = std::move(triangleIndices);
  m_triangleMesh.reset();
  m_hull.reset();
  ShapeChanged();
  return true;
}

void MeshCollider::SetConvex(bool convex) {
  if (m_convex == convex) return;
  m_convex = convex;
  // Both caches stay, since they depend on the mesh and not on this flag.
  ShapeChanged();
}

void MeshCollider::BuildShape(const ShapeRequest& request, ColliderShape& out) const {
  bool convex = m_convex;
  if (!convex && request.forDynamicBody) {
    if (!m_warnedDynamicConcave) {
      Log::Warning(
          "[Physics] mesh collider on \"{0}\" is on a dynamic rigid body; it collides as its convex hull",
          Owner().Path());
      m_warnedDynamicConcave = true;
    }
    // The flag itself is untouched, so the collider gets its exact mesh again when it is next
    // built for something other than a dynamic body.
    convex = true;
  }
  if (convex) {
    BuildHullShape(request, out);
  } else {
    BuildTriangleShape(request, out);
  }
}

void MeshCollider::BuildTriangleShape(const ShapeRequest& request, ColliderShape& out) const {
  if (!m_triangleMesh) {
    // Checked again because SetMesh may not have run, or may have run while the collider was
    // convex and needed no triangles. Nothing is cached on failure, so a later build tests and
    // logs again.
    const std::string problem = MeshProblem(m_vertices, m_triangles, true);
    if (!problem.empty()) {
      Log::Error("[Physics] mesh collider on \"{0}\" has no usable mesh: {1}", Owner().Path(), problem);
      BuildNothing(out);
      return;
    }
    m_triangleMesh = MakeTriangleMesh(m_vertices, m_triangles);
  }
  const btVector3 scale = SafeScale(request.scale);
  out.shape = std::make_unique<ScaledMeshShape>(m_triangleMesh, scale);
  out.geometry.kind = ShapeGeometry::Kind::Mesh;
  // This pointer shares ownership of the whole TriangleMesh while pointing at its tree, so the
  // vertex data lasts as long as the geometry does.
  out.geometry.mesh = std::shared_ptr<btBvhTriangleMeshShape>(m_triangleMesh, m_triangleMesh->bvh.get());
  out.geometry.scale = scale;
}

void MeshCollider::BuildHullShape(const ShapeRequest& request, ColliderShape& out) const {
  if (!m_hull) {
    std::string problem = MeshProblem(m_vertices, {}, false);
    if (problem.empty()) {
      m_hull = MakeHull(m_vertices);
      if (!m_hull) problem = "its vertices are flat, so they have no convex hull";
    }
    if (!problem.empty()) {
      Log::Error("[Physics] mesh collider on \"{0}\" has no usable hull: {1}", Owner().Path(), problem);
      BuildNothing(out);
      return;
    }
  }
  const btVector3 scale = SafeScale(request.scale);
  auto shape = std::make_unique<btConvexHullShape>(
      &m_hull->points[0].x(), static_cast<int>(m_hull->points.size()), static_cast<int>(sizeof(btVector3)));
  shape->setLocalScaling(scale);
  shape->setMargin(kHullMargin);
  out.shape = std::move(shape);
  out.geometry.kind = ShapeGeometry::Kind::Hull;
  // The planes are unscaled and shared with the cache. The scale stored beside them must be the
  // one given to the shape, or rays and contacts would disagree.
  out.geometry.hull = std::shared_ptr<const HullPlanes>(m_hull, &m_hull->planes);
  out.geometry.scale = scale;
}

}  // namespace engine
