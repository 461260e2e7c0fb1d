#pragma once

#include "engine/physics/Collider.h"

namespace engine {

template <class T>
class ComponentType;

// An oriented box: `Size()` along the object's local axes (times its scale), around Center().
class BoxCollider : public Collider {
 public:
  // Edge lengths before the object's scale; a shape change applies at once.
  const Vec3& Size() const { return m_size; }
  void SetSize(const Vec3& size);

  // Scene data fields: those of Collider, then size.
  static void Describe(ComponentType<BoxCollider>& type);

  // Internal: used by the physics world.
  void BuildShape(const ShapeRequest& request, ColliderShape& out) const override;

 private:
  Vec3 m_size{1.0f};
};

}  // namespace engine
