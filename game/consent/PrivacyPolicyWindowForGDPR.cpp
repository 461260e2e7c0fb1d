/*
 * Splits the consent into two pages, each with its own gate: the confirm switch enables Next on
 * page one, and the data-usage toggles enable OK on page two. It reuses the base window's wiring
 * and only overrides the reaction to the confirm switch. The choice reaches the user data from the
 * toggle handlers, without waiting for OK.
 */
#include "game/consent/PrivacyPolicyWindowForGDPR.h"

#include "engine/core/SceneObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "game/data/GameDataUtility.h"

void PrivacyPolicyWindowForGDPR::OnAwake() {
  // The base registers the confirm switch with a call to the virtual OnConfirmToggle, so Next
  // needs no listener of its own for it.
  PrivacyPolicyWindow::OnAwake();
  ReplaceAppName(_SecondMainText.Get());
  // Both pages are set explicitly, so the start does not depend on which one the layout left
  // active.
  if (engine::SceneObject* first = firstWindow.Get()) first->SetActive(true);
  if (engine::SceneObject* second = secondWindow.Get()) second->SetActive(false);
  const engine::Ref<PrivacyPolicyWindowForGDPR> self(this);
  if (engine::Button* next = _NextButton.Get()) {
    next->onClick.AddListener([self] {
      if (PrivacyPolicyWindowForGDPR* window = self.Get()) window->OnNext();
    });
  }
  if (engine::Toggle* agree = _DataUsageAgree.Get()) {
    agree->onValueChanged.AddListener([self](bool) {
      if (PrivacyPolicyWindowForGDPR* window = self.Get()) window->OnDataUsage();
    });
  }
  if (engine::Toggle* notAgree = _DataUsageNotAgree.Get()) {
    notAgree->onValueChanged.AddListener([self](bool) {
      if (PrivacyPolicyWindowForGDPR* window = self.Get()) window->OnNotDataUsage();
    });
  }
}

void PrivacyPolicyWindowForGDPR::OnConfirmToggle() {
  if (engine::Button* next = _NextButton.Get()) next->interactable = IsConfirmed();
}

// A one-way step: page one is activated only in OnAwake, and both pages keep their toggle states.
void PrivacyPolicyWindowForGDPR::OnNext() {
  if (engine::SceneObject* first = firstWindow.Get()) first->SetActive(false);
  if (engine::SceneObject* second = secondWindow.Get()) second->SetActive(true);
}

void PrivacyPolicyWindowForGDPR::OnDataUsage() {
  const engine::Toggle* agree = _DataUsageAgree.Get();
  const bool isOn = agree && agree->IsOn();
  SetOKInteractable(isOn);
  // The handler also runs when the toggle is turned off, for instance as the choice moves to the
  // other one; saving then would store an answer the user has just left.
  if (isOn) SaveDataUsage(true);
}

void PrivacyPolicyWindowForGDPR::OnNotDataUsage() {
  const engine::Toggle* notAgree = _DataUsageNotAgree.Get();
  // The state is read from the toggle itself, since the listener drops its bool argument; an unset
  // toggle counts as off.
  const bool isOn = notAgree && notAgree->IsOn();
  SetOKInteractable(isOn);
  if (isOn) SaveDataUsage(false);
}

void PrivacyPolicyWindowForGDPR::SaveDataUsage(bool _isTrackingEnable) {
  GDDUserData* userData = GameDataUtility::GetUserData();
  // Without user data the choice is not stored, though OK has already been updated by the caller.
  if (!userData) return;
  userData->SetTrackingEnable(_isTrackingEnable);
  // The two flags are kept as opposites and both set before the single Save, so that one request
  // covers the pair.
  userData->SetDoNotSellMyInformation(!_isTrackingEnable);
  userData->Save();
}

void PrivacyPolicyWindowForGDPR::Describe(engine::ComponentType<PrivacyPolicyWindowForGDPR>& type) {
  type.Base<PrivacyPolicyWindow>()
      .Field("_NextButton", &PrivacyPolicyWindowForGDPR::_NextButton)
      .Field("firstWindow", &PrivacyPolicyWindowForGDPR::firstWindow)
      .Field("secondWindow", &PrivacyPolicyWindowForGDPR::secondWindow)
      .Field("_AgreeOrNotAgreeToggleGroup", &PrivacyPolicyWindowForGDPR::_AgreeOrNotAgreeToggleGroup)
      .Field("_DataUsageAgree", &PrivacyPolicyWindowForGDPR::_DataUsageAgree)
      .Field("_DataUsageNotAgree", &PrivacyPolicyWindowForGDPR::_DataUsageNotAgree)
      .Field("_SecondMainText", &PrivacyPolicyWindowForGDPR::_SecondMainText)
      .Method("OnNext", &PrivacyPolicyWindowForGDPR::OnNext)
      .Method("OnDataUsage", &PrivacyPolicyWindowForGDPR::OnDataUsage)
      .Method("OnNotDataUsage", &PrivacyPolicyWindowForGDPR::OnNotDataUsage);
}
