#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

template <class T>
class ComponentType;

class BodyBinding;
class PhysicsWorld;

// How AddForce and AddTorque apply their argument.
enum class ForceMode {
  Force,           // continuous, over the next step (mass matters)
  Impulse,         // an instant change of momentum (mass matters)
  VelocityChange,  // an instant change of velocity (mass ignored)
};

// Makes its object and the colliders on it and its descendants one body. A dynamic body is moved
// by the simulation, which writes its pose back to the object's world placement after each
// step; a kinematic body follows its object's transform (set by code) and pushes dynamic bodies
// without being pushed. The body's centre of mass is the object's origin.
class Rigidbody : public Component {
 public:
  ~Rigidbody() override;

  // Mass in kilograms; a dynamic body needs a positive one (smaller values act as a tiny mass).
  float Mass() const { return m_mass; }
  void SetMass(float mass);
  // Whether the world's gravity pulls the body (never a kinematic one).
  bool UseGravity() const { return m_useGravity; }
  void SetUseGravity(bool useGravity);
  // A kinematic body follows its object's transform instead of being simulated.
  bool IsKinematic() const { return m_isKinematic; }
  void SetKinematic(bool kinematic);
  // Linear drag: each step the velocity shrinks by drag × step (never past zero).
  float Drag() const { return m_drag; }
  void SetDrag(float drag);
  // The same for the angular velocity.
  float AngularDrag() const { return m_angularDrag; }
  void SetAngularDrag(float drag);
  // Keeps the body from rotating under contacts and torques.
  bool FreezeRotation() const { return m_freezeRotation; }
  void SetFreezeRotation(bool freeze);

  // World-space velocities. A kinematic body reports the velocity of its last move.
  Vec3 Velocity() const;
  void SetVelocity(const Vec3& velocity);
  Vec3 AngularVelocity() const;  // radians per second
  void SetAngularVelocity(const Vec3& velocity);

  // Applies a world-space force at the centre of mass. Ignored by kinematic bodies; Force
  // is also ignored while the body is not in a world.
  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  // Applies a world-space torque. Ignored by kinematic bodies; while the body is not in a world
  // only VelocityChange is kept.
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

  // Whether the simulation has put the body to rest; any force or contact wakes it.
  bool IsSleeping() const;
  void WakeUp();
  // Whether the body is currently part of a physics world.
  bool IsInWorld() const { return m_binding != nullptr; }

  // Hooks. Joins the current runtime's physics world with the colliders it carries.
  void OnEnable() override;
  // Leaves the world; its colliders stay, now static or moved by code.
  void OnDisable() override;

  // Scene data fields: mass, useGravity, isKinematic, drag, angularDrag, freezeRotation.
  static void Describe(ComponentType<Rigidbody>& type);

  // --- Internal: used by the physics world ------------------------------------------------
  BodyBinding* Binding() const { return m_binding; }
  PhysicsWorld* World() const { return m_world; }
  void SetBinding(PhysicsWorld* world, BodyBinding* binding);
  // Velocities kept while the body is out of a world (and given to it when it joins).
  void StoreVelocities(const Vec3& linear, const Vec3& angular);

 private:
  void Refresh();

  float m_mass = 1.0f;
  bool m_useGravity = true;
  bool m_isKinematic = false;
  float m_drag = 0.0f;
  float m_angularDrag = 0.05f;
  bool m_freezeRotation = false;
  Vec3 m_velocity{0.0f};
  Vec3 m_angularVelocity{0.0f};
  PhysicsWorld* m_world = nullptr;
  BodyBinding* m_binding = nullptr;
};

}  // namespace engine
