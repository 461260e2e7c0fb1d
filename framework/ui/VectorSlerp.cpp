#include "framework/ui/VectorSlerp.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Orvane {

namespace {

// Any unit vector at right angles to `v` (a unit vector).
engine::Vec3 Perpendicular(const engine::Vec3& v) {
  const engine::Vec3 axis = std::abs(v.x) < 0.9f ? engine::Vec3(1, 0, 0) : engine::Vec3(0, 1, 0);
  return glm::normalize(glm::cross(v, axis));
}

}  // namespace

engine::Vec3 SlerpVector(const engine::Vec3& from, const engine::Vec3& to, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  const float fromLength = glm::length(from);
  const float toLength = glm::length(to);
  constexpr float kTiny = 1e-6f;
  // A zero vector has no direction to turn from or to.
  if (fromLength < kTiny || toLength < kTiny) return from + (to - from) * t;
  const engine::Vec3 fromDir = from / fromLength;
  const engine::Vec3 toDir = to / toLength;
  const float length = fromLength + (toLength - fromLength) * t;
  const float cosine = std::clamp(glm::dot(fromDir, toDir), -1.0f, 1.0f);
  const float angle = std::acos(cosine);
  if (angle < 1e-5f) return glm::normalize(fromDir + (toDir - fromDir) * t) * length;
  engine::Vec3 axis = glm::cross(fromDir, toDir);
  const float axisLength = glm::length(axis);
  // Opposite directions: every great circle is as short, so turn about any perpendicular axis.
  axis = axisLength < kTiny ? Perpendicular(fromDir) : axis / axisLength;
  const engine::Quat turn = glm::angleAxis(angle * t, axis);
  return (turn * fromDir) * length;
}

}  // namespace Orvane
