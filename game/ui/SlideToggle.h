#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/platform/Listener.h"
#include "engine/scene/Color.h"

namespace engine {
class Image;
class Toggle;
template <class T>
class ComponentType;
}  // namespace engine

// An on/off switch: a tappable background toggle and a knob that slides right for on and left
// for off. It keeps its own value, slides the knob when the user changes it, and tells its owner.
// The background shows the value in colour too (`_OnColor` / `_OffColor`), at once whenever the
// value changes, so on and off read at a glance even while the knob is still sliding.
class SlideToggle : public engine::Component {
 public:
  // Called once, right after the user changed the value (not after the slide); read IsEnable.
  engine::Listener<> OnChangeValueListener;

  // The value: true is on.
  bool IsEnable() const { return _IsEnable; }
  bool IsOn() const { return _IsEnable; }
  // Sets the value from code, silently: the knob stays where it is and no listener runs.
  void SetEnable(bool _isEnable);

  // Registers the editor-set fields.
  static void Describe(engine::ComponentType<SlideToggle>& type);

 protected:
  // At creation: puts the knob at rest for the value and starts following the background.
  void Awake() override;

 private:
  // The background toggle changed (normally a tap).
  void OnChangeValue(bool _isEnable);
  // Moves the knob to the rest position of a value, at once or over _MoveAnimeTime.
  void ExecMoveAnime(bool _isEnable, bool _isImmediate);
  // Distance between the knob's two rest positions.
  float MoveWidth() const;
  // Paints the background with the colour of the value.
  void ShowValueColor();

  bool _IsEnable = false;
  engine::Ref<engine::Toggle> _BgToggle;
  engine::Ref<engine::Image> _ButtonImage;
  float _MoveAnimeTime = 0.2f;
  float _MoveWidth = 0.0f;
  engine::Color _OnColor{0.30f, 0.78f, 0.40f, 1.0f};
  engine::Color _OffColor{0.62f, 0.64f, 0.68f, 1.0f};
};
