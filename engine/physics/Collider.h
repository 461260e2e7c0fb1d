#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

template <class T>
class ComponentType;

class ColliderBinding;
class PhysicsWorld;
class Rigidbody;
struct ColliderShape;
struct ShapeRequest;

// Base of the shapes that take part in physics. A collider joins the current runtime's
// PhysicsWorld when it starts getting hooks and leaves it at once when it stops (disabled,
// deactivated, destroyed). Without a Rigidbody on its object or an ancestor it is static or moved
// by code: move its object between steps and the world follows at the next step. A trigger
// reports overlaps (OnTriggerEnter/Stay/Exit) and never pushes anything; a solid collider reports
// contacts (OnCollisionEnter/Stay/Exit) with dynamic bodies. The object's name and tag are
// reached through Owner().
class Collider : public Component {
 public:
  ~Collider() override;

  // A trigger reports overlaps and pushes nothing; a solid collider reports contacts.
  bool IsTrigger() const { return m_isTrigger; }
  // Switching a collider that is in the world re-adds it: its pairs exit, then enter again.
  void SetTrigger(bool trigger);
  // Offset of the shape from the object's origin, in the object's local (scaled) axes.
  const Vec3& Center() const { return m_center; }
  void SetCenter(const Vec3& center);
  // The rigid body this collider moves with, found on its object or the nearest ancestor, or
  // nullptr when it is static or moved by code.
  Rigidbody* AttachedRigidbody() const;
  // Whether the collider is currently part of a physics world.
  bool IsInWorld() const { return m_binding != nullptr; }

  // Hooks. Joins the current runtime's physics world (if it has one).
  void OnEnable() override;
  // Leaves the world; its pairs exit for the other side at the next dispatch.
  void OnDisable() override;

  // Scene data fields: isTrigger, center.
  static void Describe(ComponentType<Collider>& type);

  // --- Internal: used by the physics world ------------------------------------------------
  // Builds the Bullet shape and ray geometry for the object's current scale.
  virtual void BuildShape(const ShapeRequest& request, ColliderShape& out) const = 0;
  ColliderBinding* Binding() const { return m_binding; }
  PhysicsWorld* World() const { return m_world; }
  void SetBinding(PhysicsWorld* world, ColliderBinding* binding);

 protected:
  // Subclasses call this after changing a shape parameter: a collider in the world rebuilds now.
  void ShapeChanged();

 private:
  bool m_isTrigger = false;
  Vec3 m_center{0.0f};
  PhysicsWorld* m_world = nullptr;
  ColliderBinding* m_binding = nullptr;
};

}  // namespace engine
