#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Listener.h"
#include "engine/task/Task.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
template <class T>
class ComponentType;
}

// The "swipe to start" hint: a bar with a finger image sliding back and forth along it. Shown
// and hidden from the scene's own bindings.
class StartTapSwipeGuide : public engine::Component {
 public:
  // A notification slot for the scene; the game itself never invokes it.
  engine::Listener<> OnGuideTap;

  // Activates bar and finger and starts the sliding animation.
  void Show();
  // Stops the sliding animation and deactivates bar and finger; a slide under way finishes on
  // the hidden finger.
  void Hide();
  // Activates or deactivates both bar and finger.
  void SetGuideActive(bool _isEnable);
  // The sliding animation: the finger goes from one end of the bar to the other and back, for
  // ever, each leg taking half of _FingerAnimeLoopTime with linear easing.
  engine::Task GuideAnimeCoroutine();

  // Registers the fields and operations scene data may use.
  static void Describe(engine::ComponentType<StartTapSwipeGuide>& type);

 private:
  // Sliding width: _MoveWidth when positive, else the bar rectangle's width.
  float GuideWidth() const;
  // Starts one leg of the slide towards local x `targetX`.
  engine::TweenHandle SlideFingerTo(float targetX, float duration);
  // Puts the finger at local x `x` at once.
  void PlaceFinger(float x);

  engine::Ref<engine::SceneObject> _GuideBarObj;
  engine::Ref<engine::SceneObject> _GuideFingerObj;
  float _FingerAnimeLoopTime = 1.0f;
  float _MoveWidth = 0.0f;
  engine::TaskHandle m_animeCoroutine;
  engine::TweenHandle m_fingerTween;
};
