/*
 * Answers consent windows by tapping their controls. Step is called with the frame number and,
 * once the finger is free and the interval since the last tap has passed, asks NextControl for one
 * control; TapObject finds its centre and hands that to the finger. No page or progress is stored:
 * each choice is made afresh from what the shown window looks like, so a control that was answered
 * drops out by its own state.
 */
#include "app/ConsentBot.h"

#include <string>
#include <vector>

#include "app/BotFinger.h"
#include "engine/core/Find.h"
#include "engine/platform/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"
#include "game/consent/CanNotPlayWindow.h"
#include "game/ui/SlideToggle.h"
#include "game/ui/Window.h"

namespace app {
namespace {
// Frames between two taps: windows fade and toggles slide in between.
constexpr std::uint64_t kTapInterval = 12;

bool Named(const engine::SceneObject& object, const char* part) {
  return object.Name().find(part) != std::string::npos;
}

// Both toggles and buttons go through this test, so a greyed-out or hidden control is passed over
// and the search moves on to the next one.
bool Usable(const engine::Selectable& control) {
  return control.Owner().ActiveInHierarchy() && control.IsInteractable();
}

// The window the user is looking at: active, not closing, not in the middle of a fade.
Window* ShownWindow() {
  Window* shown = nullptr;
  for (Window* window : engine::FindObjectsOfType<Window>()) {
    if (window->IsClose() || window->IsDoingChange()) continue;
    shown = window;  // the last one drawn is on top
  }
  return shown;
}

engine::SceneObject* FirstSwitchOff(engine::SceneObject& root) {
  for (SlideToggle* slide : root.GetComponentsInChildren<SlideToggle>()) {
    engine::Toggle* toggle = slide->Owner().GetComponentInChildren<engine::Toggle>();
    // A switch without a toggle inside counts as tappable; one whose toggle is not usable is
    // skipped.
    if (!slide->IsEnable() && (!toggle || Usable(*toggle))) return &slide->Owner();
  }
  return nullptr;
}

// The first toggle of a group in which none is on: the "agree" choice comes first in a layout.
engine::SceneObject* FirstUnansweredChoice(engine::SceneObject& root) {
  const std::vector<engine::Toggle*> toggles = root.GetComponentsInChildren<engine::Toggle>();
  for (engine::Toggle* toggle : toggles) {
    if (!toggle->Group() || !Usable(*toggle)) continue;
    bool answered = false;
    // The toggle's group is not null here, so equal groups mean a shared one. With A off and B on
    // in one group, A counts as answered because of B.
    for (engine::Toggle* other : toggles) answered = answered || (other->Group() == toggle->Group() && other->IsOn());
    if (!answered) return &toggle->Owner();
  }
  return nullptr;
}

engine::SceneObject* FirstButtonNamed(engine::SceneObject& root, const char* part) {
  for (engine::Button* button : root.GetComponentsInChildren<engine::Button>()) {
    if (Usable(*button) && Named(button->Owner(), part)) return &button->Owner();
  }
  return nullptr;
}
}  // namespace

engine::SceneObject* ConsentBot::NextControl() const {
  Window* window = ShownWindow();
  if (!window) return nullptr;
  engine::SceneObject& root = window->Owner();
  if (engine::SceneObject* control = FirstSwitchOff(root)) return control;
  if (engine::SceneObject* control = FirstUnansweredChoice(root)) return control;
  // Reached only when no switch is left to turn on and no group is unanswered, so the page is
  // filled in before it is left.
  if (engine::SceneObject* control = FirstButtonNamed(root, "Next")) return control;
  return FirstButtonNamed(root, "OK");
}

void ConsentBot::Step(std::uint64_t frame) {
  // A tap at frame 100 holds back the next one until frame 112.
  if (m_stuck || m_finger.Busy() || frame < m_lastTapFrame + kTapInterval) return;
  if (engine::FindObjectOfType<CanNotPlayWindow>()) {
    engine::Log::Warning("[AutoPlay] the can-not-play window is shown: the consent flow cannot go on");
    m_stuck = true;
    return;
  }
  if (engine::SceneObject* control = NextControl()) {
    // A failed tap leaves the last tap frame alone, so the next Step tries again without waiting
    // for the interval.
    if (TapObject(*control)) m_lastTapFrame = frame;
  }
}

bool ConsentBot::TapObject(engine::SceneObject& object) {
  std::string whyNot;
  const std::optional<engine::Vec2> centre = m_ui.FindElementCenter(object.Path(), &whyNot);
  if (!centre) {
    engine::Log::Warning("[AutoPlay] cannot tap {0}: {1}", object.Path(), whyNot);
    return false;
  }
  m_finger.Tap(*centre);
  return true;
}

}  // namespace app
