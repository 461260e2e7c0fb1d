#pragma once

// What the physics world keeps for each collider and rigid body in it. Internal to
// engine/physics.
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/TransformObserver.h"
#include "engine/physics/ColliderShape.h"

namespace engine {

class BodyBinding;
class Collider;
class Rigidbody;
class Transform;

// Tags in btCollisionObject::getUserIndex() saying what getUserPointer() points at.
constexpr int kColliderObjectTag = 1;  // a ColliderBinding (trigger or fixed solid)
constexpr int kBodyObjectTag = 2;      // a BodyBinding (its compound's children name the colliders)

// Watches its object's transform, so that a step syncs only the colliders that moved.
class ColliderBinding final : public TransformObserver {
 public:
  Collider* collider = nullptr;
  Transform* transform = nullptr;  // its object's
  LiveId id;
  std::uint64_t serial = 0;  // order of joining the world: orders new pairs and breaks ray ties
  std::size_t index = 0;     // slot in the world's list
  ColliderShape shape;
  Vec3 appliedScale{1.0f};
  // Moved since the last sync: queued once in `movedQueue` (the world's) until the next step.
  bool moved = false;
  std::vector<ColliderBinding*>* movedQueue = nullptr;
  // Moved at least once after its first step: code moves it, so Bullet sees it as kinematic.
  // Until then a collider without a rigid body is a static object to Bullet.
  bool movedByCode = false;
  std::uint64_t joinedStep = 0;  // the world's step count when it was placed
  // Its own Bullet object (triggers and fixed solids); empty for a child of a body's compound.
  std::unique_ptr<btCollisionObject> object;
  // The rigid body it moves with: the compound's owner for solids, followed for triggers.
  BodyBinding* body = nullptr;
  btTransform bodyLocal = btTransform::getIdentity();  // pose in the body's frame (compound children)
  std::size_t pairCount = 0;                           // live pairs of the tracker that name it

  bool IsCompoundChild() const { return body != nullptr && object == nullptr; }
  bool IsTrigger() const;
  void OnTransformChanged() override;
};

class BodyBinding {
 public:
  Rigidbody* rigidbody = nullptr;
  LiveId id;
  std::size_t index = 0;  // slot in the world's list
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  std::vector<ColliderBinding*> solids;    // children of the compound
  std::vector<ColliderBinding*> triggers;  // triggers that follow the body
  std::uint64_t syncedStamp = 0;
  btVector3 velocityBeforeStep{0, 0, 0};
  bool kinematic = false;
};

// The collider behind a Bullet object, or behind child `childIndex` of a body's compound.
ColliderBinding* ColliderOf(const btCollisionObject* object, int childIndex);

// Turns a collider's own Bullet object from static to kinematic (moved by code), kept awake.
void MakeKinematic(btCollisionObject& object);

// World pose of an object (position and rotation; Bullet poses carry no scale).
btTransform ObjectPose(const Transform& transform);
// World pose of a collider's shape: its object's pose moved by the scaled Center().
btTransform ColliderPose(const Collider& collider);
// A collider's pose in the frame of the body it belongs to.
btTransform PoseInBody(const Collider& collider, const BodyBinding& body);

}  // namespace engine
