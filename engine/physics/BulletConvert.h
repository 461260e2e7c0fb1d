/*
 * Copies vectors and quaternions component by component, without rescaling, and combines them into
 * rigid poses.
 */
#pragma once

// Conversions between the engine's glm types and Bullet's. Internal to engine/physics.
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "engine/core/Math.h"

namespace engine {

inline btVector3 ToBullet(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 FromBullet(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBullet(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
// Bullet's constructor takes w last but this one takes it first, so identity (0, 0, 0, 1) becomes
// Quat(1, 0, 0, 0).
inline Quat FromBullet(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
// The pose holds no scale, and a zero-length rotation gives no valid matrix.
inline btTransform MakeTransform(const Quat& rotation, const Vec3& origin) {
  return btTransform(ToBullet(rotation), ToBullet(origin));
}

}  // namespace engine
