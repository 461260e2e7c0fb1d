#pragma once

#include <functional>

#include "engine/core/Math.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class Object;
class TweenManager;

// Generic tweens of a value reached through a getter and a setter: the base of UI opacity and
// colour tweens. `target` is the object that owns the value (usually the component): once it is
// destroyed the tween dies silently, without calling the setter again. The getter is called
// once, at the first Advance past the delay; the setter each frame. A missing getter or setter
// logs an error and gives an inactive handle. The overloads without a manager use the current
// runtime's.

// A float to `endValue`.
TweenHandle TweenFloat(TweenManager& manager, Object& target, std::function<float()> getter,
                       std::function<void(float)> setter, float endValue, float duration);
TweenHandle TweenFloat(Object& target, std::function<float()> getter, std::function<void(float)> setter,
                       float endValue, float duration);
// A Vec3 to `endValue`, component-wise.
TweenHandle TweenVec3(TweenManager& manager, Object& target, std::function<Vec3()> getter,
                      std::function<void(Vec3)> setter, Vec3 endValue, float duration);
TweenHandle TweenVec3(Object& target, std::function<Vec3()> getter, std::function<void(Vec3)> setter,
                      Vec3 endValue, float duration);
// A colour (RGBA as Vec4) to `endValue`, channel-wise.
TweenHandle TweenColor(TweenManager& manager, Object& target, std::function<Vec4()> getter,
                       std::function<void(Vec4)> setter, Vec4 endValue, float duration);
TweenHandle TweenColor(Object& target, std::function<Vec4()> getter, std::function<void(Vec4)> setter,
                       Vec4 endValue, float duration);

}  // namespace engine
