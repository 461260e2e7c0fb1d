#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <variant>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class Transform;

// Internal to the tween module: what a tween drives and how. Game code uses the creation
// functions (TransformTweens.h, ValueTweens.h) and TweenHandle instead.

// What a tween writes. Transform kinds write the transform directly (no std::function call).
enum class TweenKind : std::uint8_t {
  Position,  // world position
  LocalPosition,
  PositionAxis,       // one axis of the world position
  LocalPositionAxis,  // one axis of the local position
  Rotation,           // world rotation, slerp
  LocalRotation,
  Scale,      // local scale
  Jump,       // world position plus hops in world y
  LocalJump,  // local position plus hops in world y
  Value,      // a float, Vec3 or Vec4 through a getter and a setter
};

// A getter/setter pair of a generic tween.
template <class T>
struct ValueAccessor {
  std::function<T()> get;
  std::function<void(T)> set;
};
using ValueAccess = std::variant<ValueAccessor<float>, ValueAccessor<Vec3>, ValueAccessor<Vec4>>;

// One tween as the manager stores it: contiguous, with everything the hot loop reads inline.
// Values of every kind live in `from`/`to` (xyz for vectors, x for a float or an axis,
// xyzw for a quaternion or a colour).
struct TweenRecord {
  TweenKind kind = TweenKind::Value;
  Ease ease = kDefaultEase;
  std::uint8_t axis = 0;  // 0, 1, 2 for the per-axis kinds
  bool started = false;   // start value read (at the first Advance past the delay)
  bool dead = false;      // complete or killed; dropped at the end of the next Advance
  LiveId targetId;
  Transform* transform = nullptr;
  float duration = 0.0f;
  float delay = 0.0f;
  double elapsed = 0.0;  // time since the first Advance, delay included
  Vec4 from{0.0f};
  Vec4 to{0.0f};
  float jumpHeight = 0.0f;
  int jumpCount = 1;
  std::function<void()> onComplete;
  std::unique_ptr<ValueAccess> access;  // only for TweenKind::Value
  std::shared_ptr<TweenState> state;    // shared with the handles

  // Reads the current value of the target as the start value.
  void ReadStart();
  // Writes the value at raw normalised time `raw`, whose eased share is `eased`.
  void WriteAt(float raw, float eased);
  // Writes the exact end value.
  void WriteEnd();
};

// Quaternions are kept in a Vec4 as (x, y, z, w).
inline Vec4 QuatToVec4(const Quat& q) { return Vec4(q.x, q.y, q.z, q.w); }
inline Quat Vec4ToQuat(const Vec4& v) { return Quat(v.w, v.x, v.y, v.z); }

}  // namespace engine
