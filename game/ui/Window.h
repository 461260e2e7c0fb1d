#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/platform/Listener.h"
#include "engine/task/Task.h"

namespace engine {
class Button;
class CanvasGroup;
class Text;
template <class T>
class ComponentType;
}  // namespace engine

// Base of every modal window: visibility state, the fade of the window's canvas group, the OK and
// Cancel buttons, and the listeners and hooks through which owners and subclasses follow it.
// A window sits inactive in its scene's layout; opening activates it, closing deactivates it.
class Window : public engine::Component {
 public:
  enum class State : std::int32_t { None = 0, Open = 1, Close = 2 };

  // Called with the window when an open begins, a close begins, an open or close has finished,
  // and when OK or Cancel is pressed.
  engine::Listener<Window*> OnPreOpenListener;
  engine::Listener<Window*> OnPreCloseListener;
  engine::Listener<Window*> OnOpenListener;
  engine::Listener<Window*> OnCloseListener;
  engine::Listener<Window*> OnOKListener;
  engine::Listener<Window*> OnCancelListener;

  // Whether an open or close is in progress.
  bool IsDoingChange() const { return m_isDoingChange; }
  // Whether the last requested visibility is open.
  bool IsOpen() const { return m_state == State::Open; }
  // Whether the last requested visibility is closed.
  bool IsClose() const { return m_state == State::Close; }

  // Begins showing the window (faded unless immediate); ignored while a change is in progress.
  void Open(bool _isImmediate);
  // Begins hiding the window (faded unless immediate); ignored while a change is in progress.
  void Close(bool _isImmediate);
  // The OK button: OnOKListener, then OnOK.
  void OK();
  // The Cancel button: OnCancelListener, then OnCancel.
  void Cancel();
  // Whether OK and Cancel close the window.
  void SetAutoClose(bool _isEnable) { m_isAutoClose = _isEnable; }

  // Finishes an open: clears the change flag, then OnOpen and OnOpenListener.
  void EndOpen();
  // Finishes a close: clears the change flag, OnClose and OnCloseListener, then deactivates.
  void EndClose();

  // The fade-in: activates the window, alpha 0, then a linear tween to 1 over _OpenTime.
  engine::Task OpenAnimeCoroutine();
  // The fade-out: a linear tween of the alpha to 0 over _CloseTime.
  engine::Task CloseAnimeCoroutine();

  // Registers the editor-set fields and the operations layouts may bind.
  static void Describe(engine::ComponentType<Window>& type);

 protected:
  // At creation (first activation), after the buttons are wired.
  virtual void OnAwake() {}
  // When an open begins, before OnPreOpenListener.
  virtual void OnPreOpen() {}
  // When a close begins, before OnPreCloseListener.
  virtual void OnPreClose() {}
  // When an open has finished, before OnOpenListener.
  virtual void OnOpen() {}
  // When a close has finished, before OnCloseListener.
  virtual void OnClose() {}
  // After OnOKListener; closes the window (animated) when auto-close is on.
  virtual void OnOK();
  // After OnCancelListener; closes the window (animated) when auto-close is on.
  virtual void OnCancel();

  // Creation: state None, auto-close on, buttons wired, then OnAwake. Subclasses use OnAwake.
  void Awake() final;

  engine::Ref<engine::CanvasGroup> _WinCanvasGroup;
  engine::Ref<engine::Button> _OKButton;
  engine::Ref<engine::Button> _CancelButton;
  engine::Ref<engine::Text> _ContentText;
  float _OpenTime = 0.3f;
  float _CloseTime = 0.3f;

 private:
  // The group that fades; a layout that left it unset gets the window's own (added if missing).
  engine::CanvasGroup& Group();
  // Runs a fade on the application-wide runner and the matching End step once it has ended.
  static engine::Task OpenFlow(engine::Ref<Window> self);
  static engine::Task CloseFlow(engine::Ref<Window> self);

  State m_state = State::None;
  bool m_isDoingChange = false;
  bool m_isAutoClose = true;
};
