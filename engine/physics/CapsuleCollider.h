#pragma once

#include "engine/physics/Collider.h"

namespace engine {

template <class T>
class ComponentType;

// A capsule around Center(): `Height()` is its full length, caps included, along the local axis
// `Direction()` (0 = x, 1 = y, 2 = z); the radius scales with the larger of the other two axes.
class CapsuleCollider : public Collider {
 public:
  // Sizes before the object's scale; a shape change applies at once.
  float Radius() const { return m_radius; }
  void SetRadius(float radius);
  float Height() const { return m_height; }
  void SetHeight(float height);
  int Direction() const { return m_direction; }
  // Values outside 0..2 fall back to 1 (y), with an error naming the object.
  void SetDirection(int axis);

  // Scene data fields: those of Collider, then radius, height, direction.
  static void Describe(ComponentType<CapsuleCollider>& type);

  // Internal: used by the physics world.
  void BuildShape(const ShapeRequest& request, ColliderShape& out) const override;

 private:
  float m_radius = 0.5f;
  float m_height = 2.0f;
  int m_direction = 1;
};

}  // namespace engine
