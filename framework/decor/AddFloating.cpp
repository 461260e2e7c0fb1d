/*
 * Runs an endless up-and-down motion as a task started in Awake, awaiting one eased tween after
 * another.
 */
#include "framework/decor/AddFloating.h"

#include "engine/core/SceneObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/Tweens.h"

namespace Orvane {

namespace {

// One leg: local y to an absolute target, x and z untouched.
engine::TweenHandle Leg(engine::Transform& transform, float targetY, float seconds) {
  engine::TweenHandle tween = engine::TweenLocalPositionY(transform, targetY, seconds);
  tween.SetEase(engine::Ease::InOutCubic);
  return tween;
}

}  // namespace

void AddFloating::Awake() { StartTask(AnimationFlow()); }

engine::Task AddFloating::AnimationFlow() {
  engine::Transform& transform = GetTransform();
  // With a height of 10 and a duration of 4, this goes to 5 in 1 second; the loop then alternates
  // between -10 and 10, taking 2 seconds each way.
  co_await Leg(transform, _FloatingHeight * 0.5f, _FloatingDuration * 0.25f);
  while (true) {
    co_await Leg(transform, -_FloatingHeight, _FloatingDuration * 0.5f);
    co_await Leg(transform, _FloatingHeight, _FloatingDuration * 0.5f);
  }
}

void AddFloating::Describe(engine::ComponentType<AddFloating>& type) {
  type.Field("_FloatingHeight", &AddFloating::_FloatingHeight)
      .Field("_FloatingDuration", &AddFloating::_FloatingDuration);
}

}  // namespace Orvane
