#pragma once

// A collider's Bullet shape together with the exact geometry its ray and overlap tests use.
// Internal to engine/physics.
#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include <memory>

#include "engine/core/Math.h"
#include "engine/physics/ShapeGeometry.h"

namespace engine {

// What a collider needs to know to build its shape.
struct ShapeRequest {
  Vec3 scale{1.0f};             // absolute lossy scale of the collider's object
  bool forDynamicBody = false;  // part of a dynamic rigid body (Bullet has no moving concave meshes)
};

struct ColliderShape {
  std::unique_ptr<btCollisionShape> shape;
  ShapeGeometry geometry;
};

// Smallest size a shape is given, so that a zero scale or size never builds a degenerate shape.
constexpr float kMinShapeExtent = 1.0e-4f;

}  // namespace engine
