/*
 * Slides a finger back and forth with a looping coroutine that starts one tween per leg and waits
 * for it to finish. Show and Hide control the loop through m_animeCoroutine, while m_fingerTween
 * keeps the current leg so that a restart can kill it. A RectTransform on the finger decides which
 * position is moved.
 */
#include "game/gameplay/StartTapSwipeGuide.h"

#include <utility>

#include "engine/platform/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

void StartTapSwipeGuide::Show() {
  SetGuideActive(true);
  // Showing again restarts the slide instead of leaving a second, unstoppable one running.
  m_animeCoroutine.Stop();
  // Stopping the coroutine leaves its current tween running, so without this the old leg would
  // keep writing x against the new one.
  m_fingerTween.Kill();
  m_animeCoroutine = StartTask(GuideAnimeCoroutine());
}

void StartTapSwipeGuide::Hide() {
  m_animeCoroutine.Stop();
  SetGuideActive(false);
}

void StartTapSwipeGuide::SetGuideActive(bool _isEnable) {
  if (engine::SceneObject* bar = _GuideBarObj.Get()) bar->SetActive(_isEnable);
  if (engine::SceneObject* finger = _GuideFingerObj.Get()) finger->SetActive(_isEnable);
}

engine::Task StartTapSwipeGuide::GuideAnimeCoroutine() {
  const float width = GuideWidth();
  // The path is centred on x = 0: a width of 300 runs from -150 to 150.
  float startX = -0.5f * width;
  float endX = 0.5f * width;
  const float time = _FingerAnimeLoopTime * 0.5f;
  PlaceFinger(startX);
  // Tested before each leg because SlideFingerTo dereferences the finger unchecked; once the
  // finger is gone, the loop ends.
  while (_GuideFingerObj) {
    m_fingerTween = SlideFingerTo(endX, time);
    co_await m_fingerTween;
    // The next leg starts where this one stopped, so PlaceFinger is needed only once, before the
    // loop.
    std::swap(startX, endX);
  }
}

float StartTapSwipeGuide::GuideWidth() const {
  if (_MoveWidth > 0.0f) return _MoveWidth;
  engine::SceneObject* bar = _GuideBarObj.Get();
  engine::RectTransform* rect = bar ? bar->GetComponent<engine::RectTransform>() : nullptr;
  if (!rect) {
    engine::Log::Warning(
        "[StartTapSwipeGuide] {0}: no _MoveWidth and no bar rectangle to measure; the finger stays put",
        Owner().Path());
    // With width 0 both ends are 0, so the loop still runs but each leg goes nowhere.
    return 0.0f;
  }
  return rect->Size().x;
}

// A UI finger is placed by its anchored position (its Transform position is not used by the
// UI); any other finger by its local position.
engine::TweenHandle StartTapSwipeGuide::SlideFingerTo(float targetX, float duration) {
  engine::SceneObject& finger = *_GuideFingerObj;
  engine::TweenHandle tween;
  if (engine::RectTransform* rect = finger.GetComponent<engine::RectTransform>()) {
    tween = engine::TweenFloat(
        *rect, [rect] { return rect->anchoredPosition.x; }, [rect](float x) { rect->anchoredPosition.x = x; },
        targetX, duration);
  } else {
    tween = engine::TweenLocalPositionX(finger.GetTransform(), targetX, duration);
  }
  tween.SetEase(engine::Ease::Linear);
  return tween;
}

void StartTapSwipeGuide::PlaceFinger(float x) {
  engine::SceneObject* finger = _GuideFingerObj.Get();
  if (!finger) return;
  if (engine::RectTransform* rect = finger->GetComponent<engine::RectTransform>()) {
    rect->anchoredPosition.x = x;
    return;
  }
  engine::Transform& transform = finger->GetTransform();
  // Only x is replaced, which keeps the finger's own y and z.
  engine::Vec3 position = transform.LocalPosition();
  position.x = x;
  transform.SetLocalPosition(position);
}

void StartTapSwipeGuide::Describe(engine::ComponentType<StartTapSwipeGuide>& type) {
  type.Field("_GuideBarObj", &StartTapSwipeGuide::_GuideBarObj)
      .Field("_GuideFingerObj", &StartTapSwipeGuide::_GuideFingerObj)
      .Field("_FingerAnimeLoopTime", &StartTapSwipeGuide::_FingerAnimeLoopTime)
      .Field("_MoveWidth", &StartTapSwipeGuide::_MoveWidth)
      .Method("Show", &StartTapSwipeGuide::Show)
      .Method("Hide", &StartTapSwipeGuide::Hide)
      .Method("SetGuideActive", &StartTapSwipeGuide::SetGuideActive);
}
