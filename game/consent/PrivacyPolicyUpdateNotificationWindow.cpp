/*
 * Keeps the OK button in step with a confirm switch: each change of the switch calls
 * OnConfirmToggle, which reads the switch's current state. Recording the confirmation is left to
 * whoever listens to OK.
 */
#include "game/consent/PrivacyPolicyUpdateNotificationWindow.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "game/ui/SlideToggle.h"

void PrivacyPolicyUpdateNotificationWindow::OnAwake() {
  if (SlideToggle* confirm = _ConfirmToggle.Get()) {
    const engine::Ref<PrivacyPolicyUpdateNotificationWindow> self(this);
    confirm->OnChangeValueListener.Add([self] {
      if (PrivacyPolicyUpdateNotificationWindow* window = self.Get()) window->OnConfirmToggle();
    });
  }
}

void PrivacyPolicyUpdateNotificationWindow::OnConfirmToggle() {
  const SlideToggle* confirm = _ConfirmToggle.Get();
  // An unset switch counts as off and locks OK; an unset button is skipped.
  if (engine::Button* ok = _OKButton.Get()) ok->interactable = confirm && confirm->IsEnable();
}

void PrivacyPolicyUpdateNotificationWindow::Describe(
    engine::ComponentType<PrivacyPolicyUpdateNotificationWindow>& type) {
  type.Base<Window>().Field("_ConfirmToggle", &PrivacyPolicyUpdateNotificationWindow::_ConfirmToggle);
}
