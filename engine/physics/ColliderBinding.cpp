/*
 * Leads from Bullet objects back to colliders and works out the poses that colliders and bodies
 * have in Bullet's terms. An object's user index tells which binding its user pointer holds, and
 * each child shape of a body's compound points at its own collider.
 */
#include "engine/physics/ColliderBinding.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

bool ColliderBinding::IsTrigger() const { return collider->IsTrigger(); }

void ColliderBinding::OnTransformChanged() {
  // The flag keeps the queue free of duplicates: ten changes between steps leave one entry.
  if (moved) return;
  moved = true;
  movedQueue->push_back(this);
}

ColliderBinding* ColliderOf(const btCollisionObject* object, int childIndex) {
  if (!object) return nullptr;
  // The tag has to be checked before the cast, because the user pointer carries no type.
  if (object->getUserIndex() == kColliderObjectTag)
    return static_cast<ColliderBinding*>(object->getUserPointer());
  if (object->getUserIndex() != kBodyObjectTag) return nullptr;
  const auto* body = static_cast<const BodyBinding*>(object->getUserPointer());
  const btCompoundShape& compound = *body->compound;
  if (childIndex < 0 || childIndex >= compound.getNumChildShapes()) return nullptr;
  return static_cast<ColliderBinding*>(compound.getChildShape(childIndex)->getUserPointer());
}

void MakeKinematic(btCollisionObject& object) {
  object.setCollisionFlags((object.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                           btCollisionObject::CF_KINEMATIC_OBJECT);
  object.setActivationState(DISABLE_DEACTIVATION);
}

btTransform ObjectPose(const Transform& transform) {
  return MakeTransform(transform.Rotation(), transform.Position());
}

btTransform ColliderPose(const Collider& collider) {
  const Transform& transform = collider.GetTransform();
  const Quat rotation = transform.Rotation();
  // Scaled, then rotated, then moved: center (1, 0, 0) at scale 2, turned 90 degrees about z,
  // lands at position + (0, 2, 0).
  const Vec3 origin = transform.Position() + rotation * (collider.Center() * transform.LossyScale());
  return MakeTransform(rotation, origin);
}

btTransform PoseInBody(const Collider& collider, const BodyBinding& body) {
  const Transform& own = collider.GetTransform();
  if (&collider.Owner() == &body.rigidbody->Owner()) {
    // Exact for the usual case, so a body's own collider never drifts in its compound.
    return btTransform(btQuaternion::getIdentity(), ToBullet(collider.Center() * own.LossyScale()));
  }
  // With no rotation, a body at x 5 and a collider at x 7 give a local x of 2.
  return ObjectPose(body.rigidbody->GetTransform()).inverseTimes(ColliderPose(collider));
}

}  // namespace engine
