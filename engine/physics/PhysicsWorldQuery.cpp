// Ray queries: Bullet's broadphase finds the candidates, ShapeGeometry tests them exactly.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/ColliderBinding.h"
#include "engine/physics/CollisionFilter.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

// Rays longer than this are cut here, so that "unlimited" stays finite for the broadphase.
constexpr float kLongestRay = 1.0e6f;

struct Ray {
  btVector3 origin;
  btVector3 direction;  // unit length
  btScalar length;
};

bool IsFinite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Returns false for NaN or infinite vectors and for a negative or NaN distance. Zero and infinity
// are valid distances; infinity is cut to kLongestRay. Direction (0, 3, 4) has length2 25 and
// becomes (0, 0.6, 0.8), so its size doesn't stretch the range.
bool MakeRay(const Vec3& origin, const Vec3& direction, float maxDistance, Ray& ray) {
  if (!IsFinite(origin) || !IsFinite(direction) || std::isnan(maxDistance) || maxDistance < 0.0f)
    return false;
  const float length2 = glm::dot(direction, direction);
  ray.origin = ToBullet(origin);
  ray.length = std::min(maxDistance, kLongestRay);
  // A unit direction (the usual axis-aligned ray) would come out of the division unchanged.
  if (length2 == 1.0f) {
    ray.direction = ToBullet(direction);
    return true;
  }
  const float length = std::sqrt(length2);
  // A zero or nearly zero direction points nowhere and can't be normalised.
  if (!(length > 1.0e-12f)) return false;
  ray.direction = ToBullet(direction / length);
  return true;
}

// Visits the colliders whose boxes the ray crosses and reports each one it enters.
template <class OnHit>
class RayVisitor : public btBroadphaseRayCallback {
 public:
  RayVisitor(const Ray& ray, QueryTriggers triggers, OnHit& onHit)
      : m_ray(ray), m_skipTriggers(triggers == QueryTriggers::Ignore), m_onHit(onHit) {
    // Bullet's tree reads these fields for its box tests. A zero component gets a huge inverse in
    // place of a division by zero, and the sign picks which side of a box the ray meets first on
    // that axis.
    for (int i = 0; i < 3; ++i) {
      const btScalar d = ray.direction[i];
      m_rayDirectionInverse[i] = d == 0 ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / d;
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    // Measured from the segment start, which ForEachRay moves back by one tolerance, so it takes
    // two to reach the far end.
    m_lambda_max = ray.length + 2 * kSurfaceTolerance;
  }

  bool process(const btBroadphaseProxy* proxy) override {
    if (m_skipTriggers && (proxy->m_collisionFilterGroup & collision_filter::kTrigger)) return true;
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    // The tag tells what the user pointer points to, so it must be checked before the cast;
    // objects with another tag are passed over.
    if (object->getUserIndex() == kColliderObjectTag) {
      Test(*static_cast<const ColliderBinding*>(object->getUserPointer()), object->getWorldTransform());
    } else if (object->getUserIndex() == kBodyObjectTag) {
      const btCompoundShape& compound = *static_cast<const BodyBinding*>(object->getUserPointer())->compound;
      // One body can report several hits, one per child. A child's world frame is the body's
      // transform times the child's own.
      for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        Test(*static_cast<const ColliderBinding*>(compound.getChildShape(i)->getUserPointer()),
             object->getWorldTransform() * compound.getChildTransform(i));
      }
    }
    return true;
  }

 private:
  void Test(const ColliderBinding& binding, const btTransform& frame) {
    // The frame only rotates and moves, so the transpose inverts the basis, the direction stays
    // unit length and the local distance holds in world space too. Scale is dealt with in the
    // shape geometry.
    const btVector3 localOrigin = frame.invXform(m_ray.origin);
    const btVector3 localDirection = frame.getBasis().transpose() * m_ray.direction;
    LocalRayHit local;
    if (!IntersectRay(binding.shape.geometry, localOrigin, localDirection, m_ray.length, local)) return;
    RaycastHit hit;
    hit.collider = binding.collider;
    hit.distance = local.distance;
    hit.point = FromBullet(m_ray.origin + m_ray.direction * local.distance);
    hit.normal = FromBullet((frame.getBasis() * local.normal).normalized());
    m_onHit(hit, binding.serial);
  }

  // Held by reference: copying the freshly written vectors would wait on their stores.
  const Ray& m_ray;
  bool m_skipTriggers;
  OnHit& m_onHit;
};

}  // namespace

// A rejected ray never calls visit, so Raycast returns false and RaycastAll an empty list.
template <class Visitor>
void PhysicsWorld::ForEachRay(const Vec3& origin, const Vec3& direction, float maxDistance,
                              QueryTriggers triggers, Visitor&& visit) const {
  Ray ray;
  if (!MakeRay(origin, direction, maxDistance, ray)) return;
  RayVisitor<std::remove_reference_t<Visitor>> visitor(ray, triggers, visit);
  // The broadphase segment reaches a little past both ends, so that surfaces exactly at either
  // end are still offered to the exact tests.
  const btVector3 from = ray.origin - ray.direction * kSurfaceTolerance;
  const btVector3 to = ray.origin + ray.direction * (ray.length + kSurfaceTolerance);
  m_broadphase->rayTest(from, to, visitor);
}

// hit doubles as the best candidate so far. It is written only when something is found, so after a
// false result it still holds what the caller passed in.
bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                           QueryTriggers triggers) const {
  bool found = false;
  std::uint64_t bestSerial = 0;
  auto keepNearest = [&](const RaycastHit& candidate, std::uint64_t serial) {
    // On equal distances the lower serial wins, so the broadphase's visiting order doesn't decide:
    // of (5, serial 7), (5, serial 3) and (6, serial 1), serial 3 stays.
    if (!found || candidate.distance < hit.distance ||
        (candidate.distance == hit.distance && serial < bestSerial)) {
      hit = candidate;
      bestSerial = serial;
      found = true;
    }
  };
  ForEachRay(origin, direction, maxDistance, triggers, keepNearest);
  return found;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                 QueryTriggers triggers) const {
  std::vector<std::pair<RaycastHit, std::uint64_t>> found;
  auto keepAll = [&](const RaycastHit& candidate, std::uint64_t serial) {
    found.emplace_back(candidate, serial);
  };
  ForEachRay(origin, direction, maxDistance, triggers, keepAll);
  // Same order as in Raycast, so the first entry is the hit Raycast would return. std::sort
  // doesn't keep the order of equal elements, hence the serial.
  std::sort(found.begin(), found.end(), [](const auto& l, const auto& r) {
    return l.first.distance != r.first.distance ? l.first.distance < r.first.distance : l.second < r.second;
  });
  std::vector<RaycastHit> hits;
  hits.reserve(found.size());
  for (const auto& entry : found) hits.push_back(entry.first);
  return hits;
}

}  // namespace engine
