/*
 * Builds records for tweens that reach their value through callables. The three public functions
 * pack the end value into a Vec4 and pass it to AddValue, which checks the callables, fills a
 * record and gives it to the manager.
 */
#include "engine/tween/ValueTweens.h"

#include "engine/core/Object.h"
#include "engine/platform/Log.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace {

template <class T>
TweenHandle AddValue(const char* what, TweenManager& manager, Object& target, std::function<T()> getter,
                     std::function<void(T)> setter, Vec4 to, float duration) {
  if (!getter || !setter) {
    // With both missing, the message names the getter, as that is the one tested here.
    Log::Error("{0}: no tween made, the {1} is missing", what, getter ? "setter" : "getter");
    return TweenHandle();
  }
  TweenRecord record;
  record.kind = TweenKind::Value;
  // Stores the target's live id rather than a pointer, so the record itself never dereferences the
  // target.
  record.targetId = target.GetLiveId();
  record.to = to;
  record.duration = duration;
  // T selects the variant alternative, which later decides how ReadStart and WriteAt convert to
  // and from Vec4.
  record.access = std::make_unique<ValueAccess>(ValueAccessor<T>{std::move(getter), std::move(setter)});
  return manager.Add(std::move(record));
}

}  // namespace

TweenHandle TweenFloat(TweenManager& manager, Object& target, std::function<float()> getter,
                       std::function<void(float)> setter, float endValue, float duration) {
  return AddValue<float>("TweenFloat", manager, target, std::move(getter), std::move(setter),
                         Vec4(endValue, 0.0f, 0.0f, 0.0f), duration);
}

TweenHandle TweenVec3(TweenManager& manager, Object& target, std::function<Vec3()> getter,
                      std::function<void(Vec3)> setter, Vec3 endValue, float duration) {
  return AddValue<Vec3>("TweenVec3", manager, target, std::move(getter), std::move(setter),
                        Vec4(endValue, 0.0f), duration);
}

TweenHandle TweenColor(TweenManager& manager, Object& target, std::function<Vec4()> getter,
                       std::function<void(Vec4)> setter, Vec4 endValue, float duration) {
  return AddValue<Vec4>("TweenColor", manager, target, std::move(getter), std::move(setter), endValue,
                        duration);
}

}  // namespace engine
