#pragma once

#include "engine/core/Math.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class Transform;
class TweenManager;

// Tweens of a scene object's transform. Each returns a handle for SetEase, SetDelay and
// OnComplete. The start value is read at the first Advance (once any delay is over), not here,
// so a tween created right after another one's completion starts where that one ended. The
// tween dies silently with its scene object. The overloads without a manager use the current
// runtime's.

// World position to `target`.
TweenHandle TweenPosition(TweenManager& manager, Transform& transform, Vec3 target, float duration);
TweenHandle TweenPosition(Transform& transform, Vec3 target, float duration);
// Local position to `target`.
TweenHandle TweenLocalPosition(TweenManager& manager, Transform& transform, Vec3 target, float duration);
TweenHandle TweenLocalPosition(Transform& transform, Vec3 target, float duration);

// One axis of the world position; the other axes keep whatever they are each frame.
TweenHandle TweenPositionX(TweenManager& manager, Transform& transform, float target, float duration);
TweenHandle TweenPositionX(Transform& transform, float target, float duration);
TweenHandle TweenPositionY(TweenManager& manager, Transform& transform, float target, float duration);
TweenHandle TweenPositionY(Transform& transform, float target, float duration);
TweenHandle TweenPositionZ(TweenManager& manager, Transform& transform, float target, float duration);
TweenHandle TweenPositionZ(Transform& transform, float target, float duration);
// One axis of the local position; the other axes keep whatever they are each frame.
TweenHandle TweenLocalPositionX(TweenManager& manager, Transform& transform, float target, float duration);
TweenHandle TweenLocalPositionX(Transform& transform, float target, float duration);
TweenHandle TweenLocalPositionY(TweenManager& manager, Transform& transform, float target, float duration);
TweenHandle TweenLocalPositionY(Transform& transform, float target, float duration);
TweenHandle TweenLocalPositionZ(TweenManager& manager, Transform& transform, float target, float duration);
TweenHandle TweenLocalPositionZ(Transform& transform, float target, float duration);

// World rotation to Euler angles (degrees), the shortest way round.
TweenHandle TweenRotation(TweenManager& manager, Transform& transform, Vec3 eulerDegrees, float duration);
TweenHandle TweenRotation(Transform& transform, Vec3 eulerDegrees, float duration);
// Local rotation to Euler angles (degrees), the shortest way round.
TweenHandle TweenLocalRotation(TweenManager& manager, Transform& transform, Vec3 eulerDegrees,
                               float duration);
TweenHandle TweenLocalRotation(Transform& transform, Vec3 eulerDegrees, float duration);

// Local scale to `target`, or to a uniform scale.
TweenHandle TweenScale(TweenManager& manager, Transform& transform, Vec3 target, float duration);
TweenHandle TweenScale(Transform& transform, Vec3 target, float duration);
TweenHandle TweenScale(TweenManager& manager, Transform& transform, float target, float duration);
TweenHandle TweenScale(Transform& transform, float target, float duration);

// Hops to a world position: the base moves start → end with the ease while `numJumps` hops
// (at least one) of `jumpHeight` rise and fall in world y over equal shares of the raw time.
// Ends exactly on `endWorldPosition`.
TweenHandle TweenJump(TweenManager& manager, Transform& transform, Vec3 endWorldPosition, float jumpHeight,
                      int numJumps, float duration);
TweenHandle TweenJump(Transform& transform, Vec3 endWorldPosition, float jumpHeight, int numJumps,
                      float duration);
// The same towards a local position; the hops still rise in world y.
TweenHandle TweenLocalJump(TweenManager& manager, Transform& transform, Vec3 endLocalPosition,
                           float jumpHeight, int numJumps, float duration);
TweenHandle TweenLocalJump(Transform& transform, Vec3 endLocalPosition, float jumpHeight, int numJumps,
                           float duration);

}  // namespace engine
