/*
 * Describes transform tweens as TweenRecords and hands them to TweenManager::Add; nothing moves
 * until a later Advance. The public functions pick a TweenKind, and a helper for each shape of
 * target (vector, single axis, rotation, jump) packs the end value into the record's Vec4. World
 * and local variants differ only in that kind, so the kind alone says in which space the numbers
 * are meant.
 */
#include "engine/tween/TransformTweens.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace {

TweenRecord MakeRecord(Transform& transform, TweenKind kind, Vec4 to, float duration) {
  TweenRecord record;
  record.kind = kind;
  record.transform = &transform;
  // The manager checks this id before it steps or completes the tween, because the raw transform
  // pointer may dangle once the owner is destroyed.
  record.targetId = transform.Owner().GetLiveId();
  record.to = to;
  // Add turns a negative or NaN duration into 0, and such a tween goes straight to its end value
  // on the first Advance after any delay.
  record.duration = duration;
  return record;
}

TweenHandle AddVector(TweenManager& manager, Transform& transform, TweenKind kind, Vec3 target,
                      float duration) {
  return manager.Add(MakeRecord(transform, kind, Vec4(target, 0.0f), duration));
}

TweenHandle AddAxis(TweenManager& manager, Transform& transform, TweenKind kind, int axis, float target,
                    float duration) {
  // The target sits in the first component whatever the axis: TweenPositionY to 5 stores (5, 0, 0,
  // 0) with axis 1.
  TweenRecord record = MakeRecord(transform, kind, Vec4(target, 0.0f, 0.0f, 0.0f), duration);
  record.axis = static_cast<std::uint8_t>(axis);
  // The record must be complete by now, since Add takes it over and returns only a handle.
  return manager.Add(std::move(record));
}

TweenHandle AddRotation(TweenManager& manager, Transform& transform, TweenKind kind, Vec3 eulerDegrees,
                        float duration) {
  // The angles become a quaternion here, so whole turns are lost: 450 degrees about one axis ends
  // in the same orientation as 90.
  return manager.Add(MakeRecord(transform, kind, QuatToVec4(QuatFromEuler(eulerDegrees)), duration));
}

TweenHandle AddJump(TweenManager& manager, Transform& transform, TweenKind kind, Vec3 end, float jumpHeight,
                    int numJumps, float duration) {
  TweenRecord record = MakeRecord(transform, kind, Vec4(end, 0.0f), duration);
  record.jumpHeight = jumpHeight;
  // Zero or negative counts become one hop, so the time can always be divided among the hops.
  record.jumpCount = std::max(numJumps, 1);
  return manager.Add(std::move(record));
}

}  // namespace

// When called from a tween callback during Advance, the new tween waits among the incoming ones
// and takes its first step in the next Advance.
TweenHandle TweenPosition(TweenManager& manager, Transform& transform, Vec3 target, float duration) {
  return AddVector(manager, transform, TweenKind::Position, target, duration);
}

TweenHandle TweenLocalPosition(TweenManager& manager, Transform& transform, Vec3 target, float duration) {
  return AddVector(manager, transform, TweenKind::LocalPosition, target, duration);
}

// Each axis tween is a record of its own, so X and Y can run side by side with different eases and
// durations.
TweenHandle TweenPositionX(TweenManager& manager, Transform& transform, float target, float duration) {
  return AddAxis(manager, transform, TweenKind::PositionAxis, 0, target, duration);
}

TweenHandle TweenPositionY(TweenManager& manager, Transform& transform, float target, float duration) {
  return AddAxis(manager, transform, TweenKind::PositionAxis, 1, target, duration);
}

TweenHandle TweenPositionZ(TweenManager& manager, Transform& transform, float target, float duration) {
  return AddAxis(manager, transform, TweenKind::PositionAxis, 2, target, duration);
}

TweenHandle TweenLocalPositionX(TweenManager& manager, Transform& transform, float target, float duration) {
  return AddAxis(manager, transform, TweenKind::LocalPositionAxis, 0, target, duration);
}

TweenHandle TweenLocalPositionY(TweenManager& manager, Transform& transform, float target, float duration) {
  return AddAxis(manager, transform, TweenKind::LocalPositionAxis, 1, target, duration);
}

TweenHandle TweenLocalPositionZ(TweenManager& manager, Transform& transform, float target, float duration) {
  return AddAxis(manager, transform, TweenKind::LocalPositionAxis, 2, target, duration);
}

TweenHandle TweenRotation(TweenManager& manager, Transform& transform, Vec3 eulerDegrees, float duration) {
  return AddRotation(manager, transform, TweenKind::Rotation, eulerDegrees, duration);
}

TweenHandle TweenLocalRotation(TweenManager& manager, Transform& transform, Vec3 eulerDegrees,
                               float duration) {
  return AddRotation(manager, transform, TweenKind::LocalRotation, eulerDegrees, duration);
}

TweenHandle TweenScale(TweenManager& manager, Transform& transform, Vec3 target, float duration) {
  return AddVector(manager, transform, TweenKind::Scale, target, duration);
}

TweenHandle TweenScale(TweenManager& manager, Transform& transform, float target, float duration) {
  // One number fills all three components: 2 becomes (2, 2, 2), whatever the proportions were
  // before.
  return AddVector(manager, transform, TweenKind::Scale, Vec3(target), duration);
}

TweenHandle TweenJump(TweenManager& manager, Transform& transform, Vec3 endWorldPosition, float jumpHeight,
                      int numJumps, float duration) {
  return AddJump(manager, transform, TweenKind::Jump, endWorldPosition, jumpHeight, numJumps, duration);
}

TweenHandle TweenLocalJump(TweenManager& manager, Transform& transform, Vec3 endLocalPosition,
                           float jumpHeight, int numJumps, float duration) {
  return AddJump(manager, transform, TweenKind::LocalJump, endLocalPosition, jumpHeight, numJumps, duration);
}

}  // namespace engine
