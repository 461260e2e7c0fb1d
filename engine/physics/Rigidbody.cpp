/*
 * Keeps a body's settings and velocities, and passes changes on to Bullet while the body is in a
 * world. m_binding decides which side counts: when set, velocities are read from and written to
 * the Bullet body; when null, they live in the members here. Mass, gravity, kinematic and freeze
 * changes are stored first and then reach the world through Refresh, which does nothing while
 * m_world is null. Enabling joins the current world, if there is one; disabling or destruction
 * leaves it.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/physics/BulletConvert.h"
#include "engine/physics/ColliderBinding.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Rigidbody::~Rigidbody() {
  if (m_world) m_world->RemoveBody(*this);
}

void Rigidbody::SetMass(float mass) {
  m_mass = mass;
  Refresh();
}

void Rigidbody::SetUseGravity(bool useGravity) {
  m_useGravity = useGravity;
  Refresh();
}

void Rigidbody::SetKinematic(bool kinematic) {
  m_isKinematic = kinematic;
  Refresh();
}

// Needs no Refresh, since PhysicsWorld::PrepareBodies reads the drag at each step: drag 0.5 with a
// step of 0.02 scales the velocity by 0.99.
void Rigidbody::SetDrag(float drag) { m_drag = drag; }

void Rigidbody::SetAngularDrag(float drag) { m_angularDrag = drag; }

void Rigidbody::SetFreezeRotation(bool freeze) {
  m_freezeRotation = freeze;
  Refresh();
}

Vec3 Rigidbody::Velocity() const {
  return m_binding ? FromBullet(m_binding->body->getLinearVelocity()) : m_velocity;
}

void Rigidbody::SetVelocity(const Vec3& velocity) {
  if (!m_binding) {
    m_velocity = velocity;
    return;
  }
  // A bound kinematic body gets its velocity from its moves, so a value set here is dropped; an
  // unbound one still stores it.
  if (m_binding->kinematic) return;
  m_binding->body->setLinearVelocity(ToBullet(velocity));
  // Setting a velocity doesn't wake a sleeping Bullet body, which would then stay where it is.
  m_binding->body->activate(true);
}

Vec3 Rigidbody::AngularVelocity() const {
  return m_binding ? FromBullet(m_binding->body->getAngularVelocity()) : m_angularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vec3& velocity) {
  if (!m_binding) {
    m_angularVelocity = velocity;
    return;
  }
  if (m_binding->kinematic) return;
  m_binding->body->setAngularVelocity(ToBullet(velocity));
  m_binding->body->activate(true);
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  if (m_isKinematic) return;
  if (!m_binding) {
    // An impulse of 10 on a mass of 2 adds 5; the mass check avoids dividing by zero.
    if (mode == ForceMode::Impulse && m_mass > 0) m_velocity += force / m_mass;
    if (mode == ForceMode::VelocityChange) m_velocity += force;
    return;
  }
  btRigidBody& body = *m_binding->body;
  switch (mode) {
    case ForceMode::Force:
      body.applyCentralForce(ToBullet(force));
      break;
    case ForceMode::Impulse:
      body.applyCentralImpulse(ToBullet(force));
      break;
    case ForceMode::VelocityChange:
      body.setLinearVelocity(body.getLinearVelocity() + ToBullet(force));
      break;
  }
  body.activate(true);
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
  if (m_isKinematic) return;
  if (!m_binding) {
    if (mode == ForceMode::VelocityChange) m_angularVelocity += torque;
    return;
  }
  btRigidBody& body = *m_binding->body;
  switch (mode) {
    case ForceMode::Force:
      body.applyTorque(ToBullet(torque));
      break;
    case ForceMode::Impulse:
      body.applyTorqueImpulse(ToBullet(torque));
      break;
    case ForceMode::VelocityChange:
      // Unlike applyTorque, setAngularVelocity doesn't apply the angular factor, so it is
      // multiplied in here: an axis with factor 0 gains no spin.
      body.setAngularVelocity(body.getAngularVelocity() + ToBullet(torque) * body.getAngularFactor());
      break;
  }
  body.activate(true);
}

bool Rigidbody::IsSleeping() const { return m_binding && !m_binding->body->isActive(); }

void Rigidbody::WakeUp() {
  if (m_binding) m_binding->body->activate(true);
}

void Rigidbody::OnEnable() {
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->AddBody(*this);
}

void Rigidbody::OnDisable() {
  if (m_world) m_world->RemoveBody(*this);
}

void Rigidbody::SetBinding(PhysicsWorld* world, BodyBinding* binding) {
  m_world = world;
  m_binding = binding;
}

void Rigidbody::StoreVelocities(const Vec3& linear, const Vec3& angular) {
  m_velocity = linear;
  m_angularVelocity = angular;
}

void Rigidbody::Refresh() {
  if (m_world) m_world->RefreshBody(*this);
}

}  // namespace engine
