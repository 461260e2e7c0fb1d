#include "engine/physics/PhysicsDispatcher.h"

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include "engine/physics/ColliderBinding.h"
#include "engine/physics/CollisionFilter.h"
#include "engine/physics/OverlapMemo.h"
#include "engine/physics/ShapeOverlap.h"

namespace engine {
namespace {

// The collider with its own Bullet object behind a proxy (not a body's compound), or nullptr.
ColliderBinding* LoneCollider(const btBroadphaseProxy* proxy, const btCollisionObject*& object) {
  object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  if (object->getUserIndex() != kColliderObjectTag) return nullptr;
  return static_cast<ColliderBinding*>(object->getUserPointer());
}

// Whether the proxy belongs to a trigger: its filter group says so (set when the collider joins
// the world, which it rejoins when the flag changes), without a visit to the collider itself.
bool IsTriggerProxy(const btBroadphaseProxy* proxy) {
  return (proxy->m_collisionFilterGroup & collision_filter::kTrigger) != 0;
}

}  // namespace

PhysicsDispatcher::PhysicsDispatcher(btCollisionConfiguration* configuration, btScalar contactOffset)
    : btCollisionDispatcher(configuration), m_contactOffset(contactOffset) {
  setNearCallback(&PhysicsDispatcher::NearCallback);
}

void PhysicsDispatcher::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                     const btDispatcherInfo& info) {
  auto& self = static_cast<PhysicsDispatcher&>(dispatcher);
  const btCollisionObject* objectA = nullptr;
  const btCollisionObject* objectB = nullptr;
  ColliderBinding* a = LoneCollider(pair.m_pProxy0, objectA);
  ColliderBinding* b = LoneCollider(pair.m_pProxy1, objectB);
  if (a && b && (IsTriggerProxy(pair.m_pProxy0) || IsTriggerProxy(pair.m_pProxy1)) &&
      HasOverlapTest(a->shape.geometry, b->shape.geometry)) {
    const btTransform& frameA = objectA->getWorldTransform();
    const btTransform& frameB = objectB->getWorldTransform();
    OverlapMemo& memo = OverlapMemo::Of(pair, dispatcher);
    Overlap overlap = Overlap::Unknown;
    if (!memo.Recall(frameA, frameB, overlap)) {
      overlap = TestOverlap(a->shape.geometry, frameA, b->shape.geometry, frameB, self.m_contactOffset);
      memo.Remember(frameA, frameB, overlap);
    }
    if (overlap == Overlap::Touching) self.m_triggerTouches.emplace_back(a, b);
    return;
  }
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace engine
