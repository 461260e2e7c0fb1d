// The creation functions without a manager argument: they use the current runtime's manager.
#include <utility>

#include "engine/core/Runtime.h"
#include "engine/platform/Log.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/ValueTweens.h"

namespace engine {
namespace {

// The current runtime's manager, or nullptr (logged, naming the caller) when there is none.
TweenManager* CurrentTweens(const char* what) {
  // Tested first so that Current() is reached only when a runtime exists. A call made too early or
  // too late then costs a log entry and yields nullptr.
  if (!Runtime::HasCurrent()) {
    Log::Error("{0}: no tween made, there is no current runtime", what);
    return nullptr;
  }
  // The manager belongs to the runtime, so the callers below use this pointer at once and don't
  // keep it.
  return &Runtime::Current().Tweens();
}

}  // namespace

// Passing *manager first selects the overload that takes a TweenManager, so this does not call
// itself. Without a runtime the transform is left untouched and the caller gets a default handle,
// which is inactive. The other functions here follow the same pattern.
TweenHandle TweenPosition(Transform& transform, Vec3 target, float duration) {
  TweenManager* manager = CurrentTweens("TweenPosition");
  return manager ? TweenPosition(*manager, transform, target, duration) : TweenHandle();
}

TweenHandle TweenLocalPosition(Transform& transform, Vec3 target, float duration) {
  // The literal is all the log has to identify the failed call, so it must be kept equal to the
  // function's name.
  TweenManager* manager = CurrentTweens("TweenLocalPosition");
  return manager ? TweenLocalPosition(*manager, transform, target, duration) : TweenHandle();
}

// The single-axis forms take one float instead of a Vec3 and pass it on unchanged.
TweenHandle TweenPositionX(Transform& transform, float target, float duration) {
  TweenManager* manager = CurrentTweens("TweenPositionX");
  return manager ? TweenPositionX(*manager, transform, target, duration) : TweenHandle();
}

TweenHandle TweenPositionY(Transform& transform, float target, float duration) {
  TweenManager* manager = CurrentTweens("TweenPositionY");
  return manager ? TweenPositionY(*manager, transform, target, duration) : TweenHandle();
}

TweenHandle TweenPositionZ(Transform& transform, float target, float duration) {
  TweenManager* manager = CurrentTweens("TweenPositionZ");
  return manager ? TweenPositionZ(*manager, transform, target, duration) : TweenHandle();
}

TweenHandle TweenLocalPositionX(Transform& transform, float target, float duration) {
  TweenManager* manager = CurrentTweens("TweenLocalPositionX");
  return manager ? TweenLocalPositionX(*manager, transform, target, duration) : TweenHandle();
}

TweenHandle TweenLocalPositionY(Transform& transform, float target, float duration) {
  TweenManager* manager = CurrentTweens("TweenLocalPositionY");
  return manager ? TweenLocalPositionY(*manager, transform, target, duration) : TweenHandle();
}

TweenHandle TweenLocalPositionZ(Transform& transform, float target, float duration) {
  TweenManager* manager = CurrentTweens("TweenLocalPositionZ");
  return manager ? TweenLocalPositionZ(*manager, transform, target, duration) : TweenHandle();
}

// The angles are handed on in degrees as given; no conversion to a quaternion happens at this
// level.
TweenHandle TweenRotation(Transform& transform, Vec3 eulerDegrees, float duration) {
  TweenManager* manager = CurrentTweens("TweenRotation");
  return manager ? TweenRotation(*manager, transform, eulerDegrees, duration) : TweenHandle();
}

TweenHandle TweenLocalRotation(Transform& transform, Vec3 eulerDegrees, float duration) {
  TweenManager* manager = CurrentTweens("TweenLocalRotation");
  return manager ? TweenLocalRotation(*manager, transform, eulerDegrees, duration) : TweenHandle();
}

// The type of target picks between the two TweenScale shortcuts, and again between the manager
// overloads they forward to.
TweenHandle TweenScale(Transform& transform, Vec3 target, float duration) {
  TweenManager* manager = CurrentTweens("TweenScale");
  return manager ? TweenScale(*manager, transform, target, duration) : TweenHandle();
}

TweenHandle TweenScale(Transform& transform, float target, float duration) {
  // Logs the same name as the Vec3 form, so the message doesn't tell which of the two was called.
  TweenManager* manager = CurrentTweens("TweenScale");
  return manager ? TweenScale(*manager, transform, target, duration) : TweenHandle();
}

// Height, hop count and duration are forwarded without range checks. Keep the order of height
// before count: a float and an int convert into each other silently, so a swap would still
// compile.
TweenHandle TweenJump(Transform& transform, Vec3 endWorldPosition, float jumpHeight, int numJumps,
                      float duration) {
  TweenManager* manager = CurrentTweens("TweenJump");
  return manager ? TweenJump(*manager, transform, endWorldPosition, jumpHeight, numJumps, duration)
                 : TweenHandle();
}

TweenHandle TweenLocalJump(Transform& transform, Vec3 endLocalPosition, float jumpHeight, int numJumps,
                           float duration) {
  TweenManager* manager = CurrentTweens("TweenLocalJump");
  // Same argument order as TweenJump, but the end position is given in local space.
  return manager ? TweenLocalJump(*manager, transform, endLocalPosition, jumpHeight, numJumps, duration)
                 : TweenHandle();
}

// The callables are taken by value, so the caller may pass temporaries or lambdas.
TweenHandle TweenFloat(Object& target, std::function<float()> getter, std::function<void(float)> setter,
                       float endValue, float duration) {
  TweenManager* manager = CurrentTweens("TweenFloat");
  // Only the chosen branch of the conditional is evaluated, so nothing is moved when there is no
  // manager; the callables are then simply destroyed with the parameters.
  return manager ? TweenFloat(*manager, target, std::move(getter), std::move(setter), endValue, duration)
                 : TweenHandle();
}

TweenHandle TweenVec3(Object& target, std::function<Vec3()> getter, std::function<void(Vec3)> setter,
                      Vec3 endValue, float duration) {
  TweenManager* manager = CurrentTweens("TweenVec3");
  // Getter and setter are moved, not copied, and must not be used after this call.
  return manager ? TweenVec3(*manager, target, std::move(getter), std::move(setter), endValue, duration)
                 : TweenHandle();
}

// The Vec4 callables fix the value type; the four channels travel as one vector.
TweenHandle TweenColor(Object& target, std::function<Vec4()> getter, std::function<void(Vec4)> setter,
                       Vec4 endValue, float duration) {
  TweenManager* manager = CurrentTweens("TweenColor");
  return manager ? TweenColor(*manager, target, std::move(getter), std::move(setter), endValue, duration)
                 : TweenHandle();
}

}  // namespace engine
