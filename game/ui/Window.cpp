/*
 * Runs a window through opening and closing, either at once or with a linear fade of its canvas
 * group. Open and Close call the pre hook and its listeners, mark a change as running and start a
 * flow on the application's task runner; the flow waits for the fade and ends in EndOpen or
 * EndClose, which clear the mark and report the result. Hooks and listeners may destroy the
 * window, so a handle to it is tested before it is used again.
 */
#include "game/ui/Window.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "framework/core/SystemUtility.h"

using Orvane::SystemUtility;

void Window::Awake() {
  m_state = State::None;
  m_isAutoClose = true;
  // The buttons may outlive the window (another layout's objects), so they hold it by handle.
  const engine::Ref<Window> self(this);
  if (engine::Button* ok = _OKButton.Get()) {
    ok->onClick.AddListener([self] {
      if (Window* window = self.Get()) window->OK();
    });
  }
  if (engine::Button* cancel = _CancelButton.Get()) {
    cancel->onClick.AddListener([self] {
      if (Window* window = self.Get()) window->Cancel();
    });
  }
  // The derived class's hook comes last, when the state is reset and the buttons are connected.
  OnAwake();
}

void Window::Open(bool _isImmediate) {
  // A request made during a running fade is dropped, not queued. `m_state` isn't consulted, so
  // opening a window that is already open runs the whole sequence again.
  if (m_isDoingChange) return;
  const engine::Ref<Window> self(this);
  OnPreOpen();
  SystemUtility::SafeCall(OnPreOpenListener, this);
  if (!self) return;  // a listener destroyed the window
  m_state = State::Open;
  m_isDoingChange = true;
  if (_isImmediate) {
    Owner().SetActive(true);
    // Activation can run other components' code, so the window is tested before it goes on.
    if (self) EndOpen();
    return;
  }
  // The window's own object is still inactive here and could not run a task of its own.
  engine::Runtime::Current().AppTasks().Start(OpenFlow(self));
}

void Window::Close(bool _isImmediate) {
  if (m_isDoingChange) return;
  const engine::Ref<Window> self(this);
  OnPreClose();
  SystemUtility::SafeCall(OnPreCloseListener, this);
  if (!self) return;
  m_state = State::Close;
  m_isDoingChange = true;
  if (_isImmediate) {
    EndClose();
    return;
  }
  engine::Runtime::Current().AppTasks().Start(CloseFlow(self));
}

// Listeners run before the window's own reaction, and OnOK reads `m_isAutoClose` only afterwards,
// so a listener that clears it keeps the window open. Cancel works the same way.
void Window::OK() {
  const engine::Ref<Window> self(this);
  SystemUtility::SafeCall(OnOKListener, this);
  if (self) OnOK();
}

void Window::Cancel() {
  const engine::Ref<Window> self(this);
  SystemUtility::SafeCall(OnCancelListener, this);
  if (self) OnCancel();
}

void Window::OnOK() {
  if (m_isAutoClose) Close(false);
}

void Window::OnCancel() {
  if (m_isAutoClose) Close(false);
}

void Window::EndOpen() {
  const engine::Ref<Window> self(this);
  // Cleared before the hook and the listeners, so that either may call Close straight away without
  // being turned down.
  m_isDoingChange = false;
  OnOpen();
  if (self) SystemUtility::SafeCall(OnOpenListener, this);
}

void Window::EndClose() {
  const engine::Ref<Window> self(this);
  m_isDoingChange = false;
  OnClose();
  if (self) SystemUtility::SafeCall(OnCloseListener, this);
  // Switched off last, so OnClose and the listeners run before the object is deactivated.
  if (self) Owner().SetActive(false);
}

engine::Task Window::OpenAnimeCoroutine() {
  Owner().SetActive(true);
  engine::CanvasGroup& group = Group();
  // Set to 0 in the same step as the activation, before any wait, so the window doesn't appear at
  // full strength first. Halfway through `_OpenTime` it stands at 0.5.
  group.alpha = 0.0f;
  const engine::Ref<engine::CanvasGroup> target(group);
  engine::TweenHandle fade = engine::TweenFloat(
      group, [target] { return target ? target->alpha : 0.0f; },
      [target](float alpha) {
        if (target) target->alpha = alpha;
      },
      1.0f, _OpenTime);
  fade.SetEase(engine::Ease::Linear);
  // Nothing of the window is touched after the wait: it may be gone by then.
  co_await fade;
}

// Fades from whatever alpha the group has now, without first setting it to 1. The object stays
// active until EndClose.
engine::Task Window::CloseAnimeCoroutine() {
  engine::CanvasGroup& group = Group();
  const engine::Ref<engine::CanvasGroup> target(group);
  engine::TweenHandle fade = engine::TweenFloat(
      group, [target] { return target ? target->alpha : 0.0f; },
      [target](float alpha) {
        if (target) target->alpha = alpha;
      },
      0.0f, _CloseTime);
  fade.SetEase(engine::Ease::Linear);
  co_await fade;
}

// The handle is passed by value so that the coroutine owns its copy while it waits. A window
// destroyed during the fade gets no EndOpen; CloseFlow follows the same rule.
engine::Task Window::OpenFlow(engine::Ref<Window> self) {
  co_await self->OpenAnimeCoroutine();
  if (Window* window = self.Get()) window->EndOpen();
}

engine::Task Window::CloseFlow(engine::Ref<Window> self) {
  co_await self->CloseAnimeCoroutine();
  if (Window* window = self.Get()) window->EndClose();
}

// Uses the assigned group, then one on the window's own object, then a newly added one, so a
// layout without a group can still fade. The result is kept in `_WinCanvasGroup` for later calls.
engine::CanvasGroup& Window::Group() {
  if (engine::CanvasGroup* group = _WinCanvasGroup.Get()) return *group;
  engine::CanvasGroup* own = Owner().GetComponent<engine::CanvasGroup>();
  if (!own) own = Owner().AddComponent<engine::CanvasGroup>();
  _WinCanvasGroup = own;
  return *own;
}

// Derived windows take these entries over through Base<Window>, as SettingWindow does.
void Window::Describe(engine::ComponentType<Window>& type) {
  type.Field("_WinCanvasGroup", &Window::_WinCanvasGroup)
      .Field("_OKButton", &Window::_OKButton)
      .Field("_CancelButton", &Window::_CancelButton)
      .Field("_ContentText", &Window::_ContentText)
      .Field("_OpenTime", &Window::_OpenTime)
      .Field("_CloseTime", &Window::_CloseTime)
      .Method("Open", &Window::Open)
      .Method("Close", &Window::Close)
      .Method("OK", &Window::OK)
      .Method("Cancel", &Window::Cancel)
      .Method("SetAutoClose", &Window::SetAutoClose);
}
