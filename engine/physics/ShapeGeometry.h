#pragma once

// The exact geometry of a collider, in its own frame, and ray tests against it. Internal to
// engine/physics.
//
// Bullet's own ray test against convex shapes is iterative and misses surfaces that lie within
// about a centimetre of the ray's start, which lets a bullet moving one unit per step slip
// through a box when a step ends just short of its face. These tests are closed-form (boxes,
// spheres, capsules, convex hulls) or exact per triangle (meshes), with one rule for all shapes:
// a hit is where the ray enters the surface at a distance in [0, maxDistance], both ends
// included; a ray whose origin is inside the shape does not hit it, and one whose origin lies
// on the surface (within kSurfaceTolerance) and heads inwards hits it at distance 0.
#include <LinearMath/btVector3.h>

#include <memory>
#include <vector>

class btBvhTriangleMeshShape;

namespace engine {

// How close to a surface counts as on it, in world units.
constexpr float kSurfaceTolerance = 1.0e-4f;

// Face planes of a convex hull (n·x <= d inside), in the mesh's unscaled frame.
struct HullPlanes {
  std::vector<btVector3> normals;
  std::vector<btScalar> offsets;
};

// A collider's shape as ray and overlap tests see it, in its local frame (origin at the
// collider's centre, axes of its object). Sizes are in world units unless `scale` says otherwise.
struct ShapeGeometry {
  enum class Kind { None, Box, Sphere, Capsule, Hull, Mesh };
  Kind kind = Kind::None;
  btVector3 halfExtents{0, 0, 0};                // Box
  btScalar radius = 0;                           // Sphere, Capsule
  btScalar halfLength = 0;                       // Capsule: half the distance between the cap centres
  int axis = 1;                                  // Capsule: 0 = x, 1 = y, 2 = z
  std::shared_ptr<const HullPlanes> hull;        // Hull, unscaled
  std::shared_ptr<btBvhTriangleMeshShape> mesh;  // Mesh, unscaled
  btVector3 scale{1, 1, 1};                      // Hull, Mesh: applied to the unscaled data
};

// Where a ray entered a shape, in the shape's local frame.
struct LocalRayHit {
  btScalar distance = 0;
  btVector3 normal{0, 0, 0};  // unit length
};

// Tests a ray (local origin, unit local direction) against the geometry.
bool IntersectRay(const ShapeGeometry& geometry, const btVector3& origin, const btVector3& direction,
                  btScalar maxDistance, LocalRayHit& hit);

}  // namespace engine
