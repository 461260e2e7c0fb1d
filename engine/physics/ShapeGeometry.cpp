#include "engine/physics/ShapeGeometry.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr btScalar kParallel = btScalar(1.0e-9);
constexpr btScalar kInfinity = std::numeric_limits<btScalar>::infinity();

// Accepts an entry distance found by a test: not behind the origin (beyond the tolerance), not
// past the end (beyond the tolerance). Entries within the tolerance behind the origin count as 0.
bool AcceptEntry(btScalar entry, btScalar maxDistance, LocalRayHit& hit) {
  if (!(entry >= -kSurfaceTolerance) || entry > maxDistance + kSurfaceTolerance) return false;
  hit.distance = std::clamp(entry, btScalar(0), std::max(maxDistance, btScalar(0)));
  return true;
}

bool IntersectBox(const btVector3& half, const btVector3& o, const btVector3& d, btScalar maxDistance,
                  LocalRayHit& hit) {
  btScalar enter = -kInfinity;
  btScalar exit = kInfinity;
  int enterAxis = -1;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(d[i]) < kParallel) {
      if (o[i] < -half[i] - kSurfaceTolerance || o[i] > half[i] + kSurfaceTolerance) return false;
      continue;
    }
    const btScalar t1 = (-half[i] - o[i]) / d[i];
    const btScalar t2 = (half[i] - o[i]) / d[i];
    const btScalar nearT = std::min(t1, t2);
    if (nearT > enter) {
      enter = nearT;
      enterAxis = i;
    }
    exit = std::min(exit, std::max(t1, t2));
  }
  if (enterAxis < 0 || enter > exit || !AcceptEntry(enter, maxDistance, hit)) return false;
  hit.normal = btVector3(0, 0, 0);
  hit.normal[enterAxis] = d[enterAxis] > 0 ? btScalar(-1) : btScalar(1);
  return true;
}

// Entry distance of a ray into a sphere at the origin; false when it misses or starts inside.
bool SphereEntry(btScalar radius, const btVector3& o, const btVector3& d, btScalar& entry) {
  const btScalar b = o.dot(d);
  const btScalar c = o.length2() - radius * radius;
  if (c > 0 && b > 0) return false;  // outside and heading away
  const btScalar disc = b * b - c;
  if (disc < 0) return false;
  entry = -b - std::sqrt(disc);
  return entry >= -kSurfaceTolerance;
}

bool IntersectSphere(btScalar radius, const btVector3& o, const btVector3& d, btScalar maxDistance,
                     LocalRayHit& hit) {
  btScalar entry = 0;
  if (!SphereEntry(radius, o, d, entry) || !AcceptEntry(entry, maxDistance, hit)) return false;
  hit.normal = (o + d * hit.distance).normalized();
  return true;
}

// Entry into the side of the infinite cylinder around `axis`, kept only when it lands between the caps.
bool CylinderSideEntry(const ShapeGeometry& g, const btVector3& o, const btVector3& d, btScalar& entry) {
  btVector3 op = o;
  btVector3 dp = d;
  op[g.axis] = 0;
  dp[g.axis] = 0;
  const btScalar a = dp.length2();
  if (a < kParallel) return false;
  const btScalar b = op.dot(dp);
  const btScalar c = op.length2() - g.radius * g.radius;
  const btScalar disc = b * b - a * c;
  if (disc < 0) return false;
  entry = (-b - std::sqrt(disc)) / a;
  if (entry < -kSurfaceTolerance) return false;
  const btScalar along = o[g.axis] + d[g.axis] * entry;
  return std::abs(along) <= g.halfLength;
}

bool IntersectCapsule(const ShapeGeometry& g, const btVector3& o, const btVector3& d, btScalar maxDistance,
                      LocalRayHit& hit) {
  btVector3 onAxis(0, 0, 0);
  onAxis[g.axis] = std::clamp(o[g.axis], -g.halfLength, g.halfLength);
  if ((o - onAxis).length() < g.radius - kSurfaceTolerance) return false;  // starts inside

  // The capsule is the union of a finite cylinder and two end spheres, so its entry is the
  // nearest entry into any of them.
  btScalar best = kInfinity;
  btScalar entry = 0;
  if (CylinderSideEntry(g, o, d, entry)) best = std::min(best, entry);
  for (const btScalar end : {-g.halfLength, g.halfLength}) {
    btVector3 center(0, 0, 0);
    center[g.axis] = end;
    if (SphereEntry(g.radius, o - center, d, entry)) best = std::min(best, entry);
  }
  if (best == kInfinity || !AcceptEntry(best, maxDistance, hit)) return false;
  const btVector3 point = o + d * hit.distance;
  btVector3 nearest(0, 0, 0);
  nearest[g.axis] = std::clamp(point[g.axis], -g.halfLength, g.halfLength);
  hit.normal = (point - nearest).normalized();
  return true;
}

// Clips the ray against each face plane (Cyrus-Beck), in the hull's unscaled frame. The ray
// parameter is unchanged by the scaling, so distances stay in world units.
bool IntersectHull(const ShapeGeometry& g, const btVector3& o, const btVector3& d, btScalar maxDistance,
                   LocalRayHit& hit) {
  if (!g.hull || g.hull->normals.empty()) return false;
  const btVector3 os = o / g.scale;
  const btVector3 ds = d / g.scale;
  btScalar enter = -kInfinity;
  btScalar exit = kInfinity;
  int enterPlane = -1;
  const HullPlanes& planes = *g.hull;
  for (std::size_t i = 0; i < planes.normals.size(); ++i) {
    const btScalar denom = planes.normals[i].dot(ds);
    const btScalar gap = planes.offsets[i] - planes.normals[i].dot(os);  // > 0: origin on the inner side
    if (std::abs(denom) < kParallel) {
      if (gap < -kSurfaceTolerance) return false;
      continue;
    }
    const btScalar t = gap / denom;
    if (denom < 0) {
      if (t > enter) {
        enter = t;
        enterPlane = static_cast<int>(i);
      }
    } else {
      exit = std::min(exit, t);
    }
  }
  if (enterPlane < 0 || enter > exit || !AcceptEntry(enter, maxDistance, hit)) return false;
  hit.normal = (planes.normals[static_cast<std::size_t>(enterPlane)] / g.scale).normalized();
  return true;
}

// Keeps the nearest front-facing triangle along the ray.
class NearestTriangle : public btTriangleRaycastCallback {
 public:
  NearestTriangle(const btVector3& from, const btVector3& to)
      : btTriangleRaycastCallback(from, to, kF_FilterBackfaces) {}

  btScalar reportHit(const btVector3& normal, btScalar fraction, int, int) override {
    if (fraction < m_bestFraction) {
      m_bestFraction = fraction;
      m_bestNormal = normal;
      m_found = true;
    }
    return fraction;
  }

  bool m_found = false;
  btScalar m_bestFraction = 1;
  btVector3 m_bestNormal{0, 0, 0};
};

// Triangle tests are exact but exclude a surface exactly at either end of the segment, so the
// segment is lengthened by the tolerance at both ends and distances are measured back.
bool IntersectMesh(const ShapeGeometry& g, const btVector3& o, const btVector3& d, btScalar maxDistance,
                   LocalRayHit& hit) {
  if (!g.mesh) return false;
  const btScalar length = maxDistance + 2 * kSurfaceTolerance;
  const btVector3 from = (o - d * kSurfaceTolerance) / g.scale;
  const btVector3 to = (o + d * (maxDistance + kSurfaceTolerance)) / g.scale;
  NearestTriangle nearest(from, to);
  g.mesh->performRaycast(&nearest, from, to);
  if (!nearest.m_found) return false;
  if (!AcceptEntry(nearest.m_bestFraction * length - kSurfaceTolerance, maxDistance, hit)) return false;
  hit.normal = (nearest.m_bestNormal / g.scale).normalized();
  return true;
}

}  // namespace

bool IntersectRay(const ShapeGeometry& geometry, const btVector3& origin, const btVector3& direction,
                  btScalar maxDistance, LocalRayHit& hit) {
  switch (geometry.kind) {
    case ShapeGeometry::Kind::Box:
      return IntersectBox(geometry.halfExtents, origin, direction, maxDistance, hit);
    case ShapeGeometry::Kind::Sphere:
      return IntersectSphere(geometry.radius, origin, direction, maxDistance, hit);
    case ShapeGeometry::Kind::Capsule:
      return IntersectCapsule(geometry, origin, direction, maxDistance, hit);
    case ShapeGeometry::Kind::Hull:
      return IntersectHull(geometry, origin, direction, maxDistance, hit);
    case ShapeGeometry::Kind::Mesh:
      return IntersectMesh(geometry, origin, direction, maxDistance, hit);
    case ShapeGeometry::Kind::None:
      break;
  }
  return false;
}

}  // namespace engine
