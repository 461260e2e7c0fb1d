/*
 * Keeps a switch's value, its background toggle, its colour and its knob in step. A tap raises the
 * toggle's event, which enters OnChangeValue; that stores and paints the value through SetEnable,
 * starts the slide and then calls the listeners. A SetEnable from code takes the same path, but
 * OnChangeValue finds nothing changed and stops before the slide and the listeners.
 */
#include "game/ui/SlideToggle.h"

#include "engine/core/SceneObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "framework/core/SystemUtility.h"

namespace {

// The knob's local x: its anchored position on a UI layout, its transform otherwise.
float KnobX(engine::SceneObject& knob) {
  if (auto* rect = knob.GetComponent<engine::RectTransform>()) return rect->anchoredPosition.x;
  return knob.GetTransform().LocalPosition().x;
}

void SetKnobX(engine::SceneObject& knob, float x) {
  if (auto* rect = knob.GetComponent<engine::RectTransform>()) {
    rect->anchoredPosition.x = x;
    return;
  }
  engine::Vec3 position = knob.GetTransform().LocalPosition();
  position.x = x;
  knob.GetTransform().SetLocalPosition(position);
}

}  // namespace

void SlideToggle::Awake() {
  ExecMoveAnime(_IsEnable, true);
  ShowValueColor();
  if (engine::Toggle* toggle = _BgToggle.Get()) {
    // A layout whose background disagrees with the switch would need two taps for the first
    // change; line it up silently before listening.
    toggle->SetIsOnWithoutNotify(_IsEnable);
    const engine::Ref<SlideToggle> self(this);
    toggle->onValueChanged.AddListener([self](bool isOn) {
      if (SlideToggle* slide = self.Get()) slide->OnChangeValue(isOn);
    });
  }
}

void SlideToggle::SetEnable(bool _isEnable) {
  // Must be stored before the toggle is set: the toggle's event compares against this field, and
  // in the other order a change from code would pass for a tap, slide the knob and call the
  // listeners.
  _IsEnable = _isEnable;
  ShowValueColor();
  // The toggle's event comes back to OnChangeValue, which finds the value unchanged.
  if (engine::Toggle* toggle = _BgToggle.Get()) toggle->SetIsOn(_isEnable);
}

void SlideToggle::OnChangeValue(bool _isEnable) {
  // Read before SetEnable overwrites the field; otherwise no change would ever be detected.
  const bool old = _IsEnable;
  SetEnable(_isEnable);
  if (_IsEnable == old) return;
  ExecMoveAnime(_IsEnable, false);
  Orvane::SystemUtility::SafeCall(OnChangeValueListener);
}

// A positive `_MoveWidth` wins; the default 0 means the width is measured from the background.
// With no background either, the result is 0 and both rest positions fall together at the centre.
float SlideToggle::MoveWidth() const {
  if (_MoveWidth > 0.0f) return _MoveWidth;
  engine::Toggle* toggle = _BgToggle.Get();
  if (!toggle) return 0.0f;
  const engine::SceneObject& background = toggle->Owner();
  if (auto* rect = background.GetComponent<engine::RectTransform>()) return rect->Size().x;
  // Without a rectangle of its own the background fills its parent.
  return engine::ScreenRectOf(background).width / engine::RectTransform::PixelsPerUnit(background);
}

void SlideToggle::ShowValueColor() {
  engine::Toggle* toggle = _BgToggle.Get();
  if (!toggle) return;
  if (auto* background = toggle->Owner().GetComponent<engine::Image>()) {
    background->color = _IsEnable ? _OnColor : _OffColor;
  }
}

void SlideToggle::ExecMoveAnime(bool _isEnable, bool _isImmediate) {
  engine::Image* image = _ButtonImage.Get();
  if (!image) return;
  const float w = MoveWidth();
  // The rest positions lie symmetrically around local x 0: a width of 80 puts the knob at 40 for
  // on and at -40 for off.
  const float x = _isEnable ? w * 0.5f : -w * 0.5f;
  engine::SceneObject& knob = image->Owner();
  if (_isImmediate) {
    SetKnobX(knob, x);
    return;
  }
  engine::Toggle* toggle = _BgToggle.Get();
  // Taps are blocked while the knob moves, so a second tap can't start a slide that competes with
  // this one.
  if (toggle) toggle->interactable = false;
  // The tween's callbacks run in later frames, when the knob may be gone; they then read 0 and
  // write nothing.
  const engine::Ref<engine::SceneObject> knobRef(knob);
  engine::TweenHandle slide = engine::TweenFloat(
      knob, [knobRef] { return knobRef ? KnobX(*knobRef) : 0.0f; },
      [knobRef](float value) {
        if (knobRef) SetKnobX(*knobRef, value);
      },
      x, _MoveAnimeTime);
  const engine::Ref<engine::Toggle> toggleRef(toggle);
  // Completion of the slide makes the background tappable again, if it still exists.
  slide.SetEase(engine::Ease::Linear).OnComplete([toggleRef] {
    if (engine::Toggle* background = toggleRef.Get()) background->interactable = true;
  });
}

// SetEnable is registered so that scene data can call it by name. OnChangeValueListener isn't, so
// owners have to add themselves in code.
void SlideToggle::Describe(engine::ComponentType<SlideToggle>& type) {
  type.Field("_IsEnable", &SlideToggle::_IsEnable)
      .Field("_BgToggle", &SlideToggle::_BgToggle)
      .Field("_ButtonImage", &SlideToggle::_ButtonImage)
      .Field("_MoveAnimeTime", &SlideToggle::_MoveAnimeTime)
      .Field("_MoveWidth", &SlideToggle::_MoveWidth)
      .Field("_OnColor", &SlideToggle::_OnColor)
      .Field("_OffColor", &SlideToggle::_OffColor)
      .Method("SetEnable", &SlideToggle::SetEnable);
}
