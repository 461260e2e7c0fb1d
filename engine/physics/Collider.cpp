/*
 * Ties a collider's enabled state and settings to the physics world. SetBinding writes m_world and
 * m_binding together; while m_world is null, the setters only store their values.
 */
#include "engine/physics/Collider.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/ColliderBinding.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Collider::~Collider() {
  // Normally gone already (OnDisable); a collider torn down outside the lifecycle still leaves.
  if (m_world) m_world->RemoveCollider(*this);
}

void Collider::SetTrigger(bool trigger) {
  // Setting the same value again must not rejoin the world, which would make its pairs exit and
  // enter.
  if (m_isTrigger == trigger) return;
  m_isTrigger = trigger;
  if (m_world) m_world->RejoinCollider(*this);
}

void Collider::SetCenter(const Vec3& center) {
  m_center = center;
  ShapeChanged();
}

Rigidbody* Collider::AttachedRigidbody() const {
  // A bound collider trusts its binding; otherwise the object tree is searched.
  if (m_binding) return m_binding->body ? m_binding->body->rigidbody : nullptr;
  return Owner().GetComponentInParent<Rigidbody>();
}

void Collider::OnEnable() {
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->AddCollider(*this);
}

void Collider::OnDisable() {
  if (m_world) m_world->RemoveCollider(*this);
}

void Collider::SetBinding(PhysicsWorld* world, ColliderBinding* binding) {
  m_world = world;
  m_binding = binding;
}

void Collider::ShapeChanged() {
  if (m_world) m_world->RefreshCollider(*this);
}

}  // namespace engine
