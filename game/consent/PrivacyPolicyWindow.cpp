/*
 * Ties the controls of one consent window together: the confirm switch decides whether OK can be
 * pressed, and the pull-down's index becomes a country code that is recorded and passed to the
 * listener. Country changes come from the pull-down through ChangeCountry or from code through
 * SetPulldownValue, and both end in _selectedCountry. The isJP flag selects the name list and both
 * index conversions, so an index means the same entry throughout one window.
 */
#include "game/consent/PrivacyPolicyWindow.h"

#include "engine/platform/Paths.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "framework/core/SystemUtility.h"
#include "framework/text/TextTagReplace.h"
#include "game/consent/Region.h"
#include "game/ui/SlideToggle.h"

void PrivacyPolicyWindow::OnAwake() {
  // The callbacks test this reference on each call, so one that fires after the window is gone
  // does nothing.
  const engine::Ref<PrivacyPolicyWindow> self(this);
  if (SlideToggle* confirm = _ConfirmToggle.Get()) {
    // Dispatched through the window, so the GDPR window's own reaction is the one that runs.
    confirm->OnChangeValueListener.Add([self] {
      if (PrivacyPolicyWindow* window = self.Get()) window->OnConfirmToggle();
    });
  }
  ReplaceAppName(_AppNameText.Get());
  ReplaceAppName(_MainText.Get());
  if (engine::Dropdown* countryList = _countryList.Get()) {
    // Entries already in the pull-down would shift the indexes, which must match the Region table
    // chosen by the same flag.
    countryList->ClearOptions();
    countryList->AddOptions(isJP ? Region::GetCountryListForJP() : Region::GetCountryList());
    countryList->onValueChanged.AddListener([self](int index) {
      if (PrivacyPolicyWindow* window = self.Get()) window->ChangeCountry(index);
    });
  }
}

void PrivacyPolicyWindow::OnConfirmToggle() { SetOKInteractable(IsConfirmed()); }

void PrivacyPolicyWindow::ChangeCountry(int index) {
  // The same index differs between the tables: 5 gives "JP" with isJP off and "TR" with it on.
  _selectedCountry = Region::GetCountryCodeByIndex(index, isJP);
  // A copy: the listener may switch windows, and the code must not change under it.
  const std::string code = _selectedCountry;
  Orvane::SystemUtility::SafeCall(changePulldownListener, code);
}

void PrivacyPolicyWindow::SetPulldownValue(const std::string& countryCode) {
  const engine::Ref<PrivacyPolicyWindow> self(this);
  const int index = Region::GetIndexByCountryCode(countryCode, isJP);
  if (engine::Dropdown* countryList = _countryList.Get()) countryList->SetValue(index);
  // SetValue can run ChangeCountry and its listener, so the window is tested again before the
  // member is written. When the index does not move, this is the only place the code gets
  // recorded.
  if (self) _selectedCountry = countryCode;
}

void PrivacyPolicyWindow::SetOKInteractable(bool _isInteractable) {
  if (engine::Button* ok = _OKButton.Get()) ok->interactable = _isInteractable;
}

void PrivacyPolicyWindow::ReplaceAppName(engine::Text* label) {
  if (!label) return;
  Orvane::TextTagReplace replacer;
  replacer.AddReplaceTag("<VIEW_APP_NAME>", std::string(engine::Paths::ProductName()));
  // A rich label keeps its markup: the tag is replaced in the text as written.
  replacer.Replace(*label);
}

bool PrivacyPolicyWindow::IsConfirmed() const {
  const SlideToggle* confirm = _ConfirmToggle.Get();
  return confirm && confirm->IsEnable();
}

void PrivacyPolicyWindow::Describe(engine::ComponentType<PrivacyPolicyWindow>& type) {
  type.Base<Window>()
      .Field("_ConfirmToggle", &PrivacyPolicyWindow::_ConfirmToggle)
      .Field("_AppNameText", &PrivacyPolicyWindow::_AppNameText)
      .Field("_MainText", &PrivacyPolicyWindow::_MainText)
      .Field("_countryList", &PrivacyPolicyWindow::_countryList)
      .Field("isJP", &PrivacyPolicyWindow::isJP)
      .Method("SetPulldownValue", &PrivacyPolicyWindow::SetPulldownValue)
      .Method("ChangeCountry", &PrivacyPolicyWindow::ChangeCountry);
}
