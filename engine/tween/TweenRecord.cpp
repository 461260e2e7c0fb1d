/*
 * Moves tween values between a record and its target. ReadStart captures the current value in
 * from, WriteAt writes a blend of from and to, and WriteEnd writes to without blending. Each one
 * branches on kind: Value goes through the getter and setter in access, while the other kinds go
 * through transform, so the pointer belonging to the kind must be set. ReadStart has to run before
 * WriteAt, since from is otherwise still zero.
 */
#include "engine/tween/TweenRecord.h"

#include <cmath>
#include <type_traits>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

Vec3 Xyz(const Vec4& v) { return Vec3(v.x, v.y, v.z); }

// The share is not clamped, so an ease that overshoots carries through: from 2 to 10 at 1.25 gives
// 12.
Vec3 Lerp3(const Vec4& from, const Vec4& to, float eased) {
  return Xyz(from) + (Xyz(to) - Xyz(from)) * eased;
}

// Height of the hops at raw time `raw`: each hop is a parabola over its share of the time.
float HopHeight(float raw, float height, int count) {
  // With raw 0.25, height 3 and count 2, hopTime and f are both 0.5, giving 4 * 3 * 0.5 * 0.5 = 3,
  // the top of the first hop.
  const float hopTime = raw * static_cast<float>(count);
  // At raw 1 hopTime is a whole number, so f is 0 and the last hop ends on the ground.
  const float f = hopTime - std::floor(hopTime);
  return 4.0f * height * f * (1.0f - f);
}

Vec3 WithAxis(Vec3 v, int axis, float value) {
  v[axis] = value;
  return v;
}

// Jumps move their base (local or world) with the ease and hop in world y on top.
void WriteJump(Transform& transform, Vec3 base, bool local, float hop) {
  // The hop is added in world space, so a local base is converted first. Without a parent, local
  // and world coordinates coincide.
  if (local) {
    if (const Transform* parent = transform.Parent()) base = parent->TransformPoint(base);
  }
  transform.SetPosition(base + Vec3(0.0f, hop, 0.0f));
}

template <class T>
T FromVec4(const Vec4& v) {
  if constexpr (std::is_same_v<T, float>) {
    return v.x;
  } else if constexpr (std::is_same_v<T, Vec3>) {
    return Xyz(v);
  } else {
    return v;
  }
}

template <class T>
Vec4 ToVec4(const T& value) {
  if constexpr (std::is_same_v<T, float>) {
    return Vec4(value, 0.0f, 0.0f, 0.0f);
  } else if constexpr (std::is_same_v<T, Vec3>) {
    return Vec4(value, 0.0f);
  } else {
    return value;
  }
}

}  // namespace

void TweenRecord::ReadStart() {
  switch (kind) {
    case TweenKind::Position:
    case TweenKind::Jump:
      from = Vec4(transform->Position(), 0.0f);
      break;
    case TweenKind::LocalPosition:
    case TweenKind::LocalJump:
      from = Vec4(transform->LocalPosition(), 0.0f);
      break;
    case TweenKind::PositionAxis:
      // Per-axis kinds use only x, whichever axis is driven; WriteAt and WriteEnd read it back
      // from there.
      from.x = transform->Position()[axis];
      break;
    case TweenKind::LocalPositionAxis:
      from.x = transform->LocalPosition()[axis];
      break;
    case TweenKind::Rotation:
      from = QuatToVec4(transform->Rotation());
      break;
    case TweenKind::LocalRotation:
      from = QuatToVec4(transform->LocalRotation());
      break;
    case TweenKind::Scale:
      from = Vec4(transform->LocalScale(), 0.0f);
      break;
    case TweenKind::Value:
      std::visit([this](auto& accessor) { from = ToVec4(accessor.get()); }, *access);
      break;
  }
}

void TweenRecord::WriteAt(float raw, float eased) {
  if (kind == TweenKind::Value) {
    std::visit(
        [this, eased](auto& accessor) {
          using T = decltype(accessor.get());
          // Blends all four components; those a float or Vec3 leaves unused are zero in from and
          // are dropped again by FromVec4.
          accessor.set(FromVec4<T>(from + (to - from) * eased));
        },
        *access);
    return;
  }
  Transform& t = *transform;
  const float value = from.x + (to.x - from.x) * eased;
  switch (kind) {
    case TweenKind::Position:
      t.SetPosition(Lerp3(from, to, eased));
      break;
    case TweenKind::LocalPosition:
      t.SetLocalPosition(Lerp3(from, to, eased));
      break;
    case TweenKind::PositionAxis:
      // The position is read afresh on each write, so the other two axes keep whatever else moved
      // them in the meantime.
      t.SetPosition(WithAxis(t.Position(), axis, value));
      break;
    case TweenKind::LocalPositionAxis:
      t.SetLocalPosition(WithAxis(t.LocalPosition(), axis, value));
      break;
    case TweenKind::Rotation:
      // Normalising removes the rounding drift of slerp, keeping the quaternion at unit length.
      t.SetRotation(glm::normalize(glm::slerp(Vec4ToQuat(from), Vec4ToQuat(to), eased)));
      break;
    case TweenKind::LocalRotation:
      t.SetLocalRotation(glm::normalize(glm::slerp(Vec4ToQuat(from), Vec4ToQuat(to), eased)));
      break;
    case TweenKind::Scale:
      t.SetLocalScale(Lerp3(from, to, eased));
      break;
    case TweenKind::Jump:
    case TweenKind::LocalJump:
      // The base follows the eased share but the hops follow raw time, so every hop lasts equally
      // long under any ease.
      WriteJump(t, Lerp3(from, to, eased), kind == TweenKind::LocalJump,
                HopHeight(raw, jumpHeight, jumpCount));
      break;
    case TweenKind::Value:
      break;  // written above
  }
}

// Skips the blend because from + (to - from) can miss to by a rounding error. Jumps need no hop
// here, as their height is zero at the end.
void TweenRecord::WriteEnd() {
  if (kind == TweenKind::Value) {
    std::visit([this](auto& accessor) { accessor.set(FromVec4<decltype(accessor.get())>(to)); }, *access);
    return;
  }
  Transform& t = *transform;
  switch (kind) {
    case TweenKind::Position:
    case TweenKind::Jump:
      t.SetPosition(Xyz(to));
      break;
    case TweenKind::LocalPosition:
    case TweenKind::LocalJump:
      t.SetLocalPosition(Xyz(to));
      break;
    case TweenKind::PositionAxis:
      t.SetPosition(WithAxis(t.Position(), axis, to.x));
      break;
    case TweenKind::LocalPositionAxis:
      t.SetLocalPosition(WithAxis(t.LocalPosition(), axis, to.x));
      break;
    case TweenKind::Rotation:
      t.SetRotation(Vec4ToQuat(to));
      break;
    case TweenKind::LocalRotation:
      t.SetLocalRotation(Vec4ToQuat(to));
      break;
    case TweenKind::Scale:
      t.SetLocalScale(Xyz(to));
      break;
    case TweenKind::Value:
      break;  // written above
  }
}

}  // namespace engine
