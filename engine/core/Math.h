#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// Euler angles are in degrees and applied about z first, then x, then y (y outermost), so that
// (pitch, yaw, roll) read as in most editors. Results are normalised to [0, 360).
Quat QuatFromEuler(const Vec3& degrees);
Vec3 EulerFromQuat(const Quat& rotation);

// Smallest-arc angle in degrees between two rotations.
float AngleBetween(const Quat& a, const Quat& b);

// Shortest signed difference between two angles in degrees, in (-180, 180].
float DeltaAngle(float from, float to);

constexpr Quat kIdentityRotation{1.0f, 0.0f, 0.0f, 0.0f};

}  // namespace engine
