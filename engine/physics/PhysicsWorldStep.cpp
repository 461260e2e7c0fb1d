// The parts of a step around Bullet's own: bringing moved objects in before it, writing
// simulated bodies out after it.
#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderBinding.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SteppedWorld.h"

namespace engine {
namespace {

// Poses closer than this are the same pose (float noise from recomputing a relative pose).
constexpr btScalar kPoseTolerance = btScalar(1.0e-6);

bool SamePose(const btTransform& a, const btTransform& b) {
  if ((a.getOrigin() - b.getOrigin()).length2() > kPoseTolerance * kPoseTolerance) return false;
  for (int row = 0; row < 3; ++row) {
    if ((a.getBasis()[row] - b.getBasis()[row]).length2() > kPoseTolerance * kPoseTolerance) return false;
  }
  return true;
}

}  // namespace

void PhysicsWorld::SyncBodies() {
  for (const auto& body : m_bodies) {
    const Transform& transform = body->rigidbody->GetTransform();
    const std::uint64_t stamp = transform.HierarchyStamp();
    if (stamp == body->syncedStamp) continue;
    body->syncedStamp = stamp;
    const btTransform pose = ObjectPose(transform);
    btRigidBody& bullet = *body->body;
    if (body->kinematic) {
      // Bullet derives a kinematic body's velocity from its previous pose to this one.
      bullet.setWorldTransform(pose);
    } else {
      // Code placed a dynamic body: a teleport, keeping its velocity.
      bullet.setCenterOfMassTransform(pose);
      bullet.setInterpolationWorldTransform(pose);
      bullet.activate(true);
    }
    m_world->updateSingleAabb(&bullet);
  }
}

void PhysicsWorld::SyncColliders() {
  // Only the colliders whose transform changed, in the world's own order (as a walk over every
  // collider would take them), so Bullet sees the same sequence of updates.
  // The spare buffer keeps its capacity, so moves queue without allocating from step to step.
  std::vector<ColliderBinding*>& moved = m_collidersSyncing;
  moved.swap(m_movedColliders);
  std::sort(moved.begin(), moved.end(),
            [](const ColliderBinding* a, const ColliderBinding* b) { return a->index < b->index; });
  for (ColliderBinding* binding : moved) {
    binding->moved = false;
    SyncMovedCollider(*binding);
  }
  moved.clear();
  for (BodyBinding* body : m_bodiesToRefresh) RefreshMassProperties(*body);
  m_bodiesToRefresh.clear();
}

void PhysicsWorld::SyncMovedCollider(ColliderBinding& binding) {
  // Placing a new collider before its first step is setting it up, not moving it.
  if (!binding.body && binding.joinedStep != m_steps) binding.movedByCode = true;
  const Transform& transform = *binding.transform;
  if (glm::abs(transform.LossyScale()) != binding.appliedScale) {
    Replace(binding);  // the shape is built for one scale
    return;
  }
  if (binding.IsCompoundChild()) {
    SyncCompoundChild(binding);
    return;
  }
  btCollisionObject& object = *binding.object;
  if (binding.movedByCode && object.isStaticObject()) {
    WakeBodiesRestingOn(object);
    MakeKinematic(object);
  }
  const btTransform pose = ColliderPose(*binding.collider);
  object.setWorldTransform(pose);
  object.setInterpolationWorldTransform(pose);
  m_world->updateSingleAabb(&object);
}

void PhysicsWorld::SyncCompoundChild(ColliderBinding& binding) {
  BodyBinding& body = *binding.body;
  const btTransform local = PoseInBody(*binding.collider, body);
  if (SamePose(local, binding.bodyLocal)) return;  // the body moved, carrying the collider along
  binding.bodyLocal = local;
  btCompoundShape& compound = *body.compound;
  for (int i = 0; i < compound.getNumChildShapes(); ++i) {
    if (compound.getChildShape(i) == binding.shape.shape.get()) {
      compound.updateChildTransform(i, local, false);
      break;
    }
  }
  if (std::find(m_bodiesToRefresh.begin(), m_bodiesToRefresh.end(), &body) == m_bodiesToRefresh.end()) {
    m_bodiesToRefresh.push_back(&body);
  }
}

void PhysicsWorld::PrepareBodies(float step) {
  for (const auto& body : m_bodies) {
    btRigidBody& bullet = *body->body;
    if (!body->kinematic) {
      const Rigidbody& rigidbody = *body->rigidbody;
      if (rigidbody.Drag() > 0) {
        bullet.setLinearVelocity(bullet.getLinearVelocity() * std::max(0.0f, 1.0f - rigidbody.Drag() * step));
      }
      if (rigidbody.AngularDrag() > 0) {
        bullet.setAngularVelocity(bullet.getAngularVelocity() *
                                  std::max(0.0f, 1.0f - rigidbody.AngularDrag() * step));
      }
    }
    body->velocityBeforeStep = bullet.getLinearVelocity();
  }
}

void PhysicsWorld::WriteBackBodies() {
  for (const auto& body : m_bodies) {
    if (body->kinematic) continue;
    const btTransform& pose = body->body->getWorldTransform();
    Transform& transform = body->rigidbody->GetTransform();
    transform.SetPosition(FromBullet(pose.getOrigin()));
    transform.SetRotation(FromBullet(pose.getRotation()));
    body->syncedStamp = transform.HierarchyStamp();
  }
}

}  // namespace engine
