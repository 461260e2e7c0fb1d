#include "game/consent/OptoutWindow.h"

#include "engine/core/SceneObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Toggle.h"
#include "game/data/GameDataUtility.h"
#include "game/services/AdjustController.h"
#include "game/services/AppLovinMaxController.h"

namespace {
constexpr const char* kCheckImageName = "ToggleCheckImage";
constexpr const char* kSuccessTextName = "SuccessText";
}  // namespace

void OptoutWindow::OnAwake() {
  engine::Toggle* toggle = _ConfirmToggle.Get();
  if (!toggle) return;
  const engine::Ref<OptoutWindow> self(this);
  toggle->onValueChanged.AddListener([self](bool isOn) {
    if (OptoutWindow* window = self.Get()) window->OnConfirmToggle(isOn);
  });
}

void OptoutWindow::OnPreOpen() {
  if (const GDDUserData* userData = GameDataUtility::GetUserData())
    UpdateOptoutView(userData->IsDoNotSellMyInformation());
}

void OptoutWindow::UpdateOptoutView(bool _isOptOut) {
  engine::Toggle* toggle = _ConfirmToggle.Get();
  if (!toggle) return;
  // The box's own value follows too (silently): a layout that made the check mark the toggle's
  // graphic would otherwise hide it again when the toggle starts after the first opening.
  toggle->SetIsOnWithoutNotify(_isOptOut);
  if (engine::SceneObject* check = toggle->Owner().FindChild(kCheckImageName)) check->SetActive(_isOptOut);
  toggle->interactable = !_isOptOut;
}

void OptoutWindow::OnConfirmToggle(bool _isOn) {
  (void)_isOn;  // any change opts out: there is no way back in these regions
  if (GDDUserData* userData = GameDataUtility::GetUserData()) {
    userData->SetDoNotSellMyInformation(true);
    userData->SetTrackingEnable(false);
    userData->Save();
  }
  if (AppLovinMaxController* ads = AppLovinMaxController::Instance()) ads->SetDoNotSell(true);
  if (AdjustController* adjust = AdjustController::Instance()) {
    adjust->GDPR_ForgetMe();
    adjust->SetAdjustEnable(false);
  }
  if (engine::SceneObject* success = Owner().FindChild(kSuccessTextName)) success->SetActive(true);
  UpdateOptoutView(true);
}

void OptoutWindow::Describe(engine::ComponentType<OptoutWindow>& type) {
  type.Base<Window>().Field("_ConfirmToggle", &OptoutWindow::_ConfirmToggle);
}
