#pragma once

#include "engine/core/Math.h"

namespace engine {

class Collider;

// Whether a ray query reports trigger colliders.
enum class QueryTriggers { Collide, Ignore };

// The result of a ray query: where the ray first entered a collider's surface.
struct RaycastHit {
  Collider* collider = nullptr;
  Vec3 point{0.0f};       // world position of the entry point
  Vec3 normal{0.0f};      // unit surface normal at the entry point, facing the ray's origin side
  float distance = 0.0f;  // from the ray's origin along its normalised direction
};

}  // namespace engine
