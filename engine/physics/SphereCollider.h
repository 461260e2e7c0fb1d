#pragma once

#include "engine/physics/Collider.h"

namespace engine {

template <class T>
class ComponentType;

// A sphere around Center(); a non-uniform scale uses its largest axis.
class SphereCollider : public Collider {
 public:
  // Radius before the object's scale; a shape change applies at once.
  float Radius() const { return m_radius; }
  void SetRadius(float radius);

  // Scene data fields: those of Collider, then radius.
  static void Describe(ComponentType<SphereCollider>& type);

  // Internal: used by the physics world.
  void BuildShape(const ShapeRequest& request, ColliderShape& out) const override;

 private:
  float m_radius = 0.5f;
};

}  // namespace engine
