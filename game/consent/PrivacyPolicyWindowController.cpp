#include "game/consent/PrivacyPolicyWindowController.h"

#include "engine/core/SceneObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/consent/CanNotPlayWindow.h"
#include "game/consent/PrivacyPolicyWindow.h"
#include "game/consent/Region.h"
#include "game/device/DeviceCountry.h"

std::array<PrivacyPolicyWindow*, 4> PrivacyPolicyWindowController::Windows() const {
  return {_PrivacyPolicyWin.Get(), _PrivacyPolicyWinForGDPR.Get(), _PrivacyPolicyWinForJP.Get(),
          _PrivacyPolicyWinForOther.Get()};
}

void PrivacyPolicyWindowController::Open() {
  // The entries added so far, as they are now: later additions to the controller are not passed on.
  const engine::Listener<Window*> okEntries = OnOKListener;
  for (PrivacyPolicyWindow* window : Windows()) {
    if (window && okEntries.IsSet()) {
      window->OnOKListener.Add([okEntries](Window* win) { okEntries.Invoke(win); });
    }
  }
  const engine::Ref<PrivacyPolicyWindowController> self(this);
  for (PrivacyPolicyWindow* window : Windows()) {
    if (!window) continue;
    window->changePulldownListener.Add([self](const std::string& country) {
      if (PrivacyPolicyWindowController* controller = self.Get()) controller->ChangeCountry(country);
    });
  }
  // Opening creates each window (its first activation) and starts its fade; all are then hidden
  // and only the chosen one is shown again, mid-fade.
  for (PrivacyPolicyWindow* window : Windows()) {
    if (window) window->Open(false);
  }
  for (PrivacyPolicyWindow* window : Windows()) {
    if (window) window->Owner().SetActive(false);
  }
  SetAndOpenActiveWindow(DeviceCountry::GetCountryCode());
}

void PrivacyPolicyWindowController::SetAndOpenActiveWindow(const std::string& country) {
  PrivacyPolicyWindow* chosen = nullptr;
  if (Region::IsGDPR(country)) {
    chosen = _PrivacyPolicyWinForGDPR.Get();
  } else if (Region::IsCCPA(country)) {
    chosen = _PrivacyPolicyWin.Get();
  } else if (Region::IsJP(country)) {
    chosen = _PrivacyPolicyWinForJP.Get();
  } else if (Region::IsOther(country)) {
    chosen = _PrivacyPolicyWinForOther.Get();
  } else {
    if (CanNotPlayWindow* canNotPlay = _CanNotPlayWin.Get()) canNotPlay->Owner().SetActive(true);
    return;
  }
  if (!chosen) return;  // the layout lacks that window: nothing can be shown
  activeWindow = engine::Ref<PrivacyPolicyWindow>(chosen);
  const engine::Ref<PrivacyPolicyWindow> window(chosen);
  // Moving the pull-down comes back through ChangeCountry once with the same code; that second
  // pass finds the index already set and ends there.
  chosen->SetPulldownValue(country);
  if (window) window->Owner().SetActive(true);
}

void PrivacyPolicyWindowController::ChangeCountry(const std::string& country) {
  if (PrivacyPolicyWindow* window = activeWindow.Get()) window->Owner().SetActive(false);
  SetAndOpenActiveWindow(country);
}

bool PrivacyPolicyWindowController::IsClose() const {
  const PrivacyPolicyWindow* window = activeWindow.Get();
  return window && window->IsClose();
}

std::string PrivacyPolicyWindowController::SelectedCountry() const {
  const PrivacyPolicyWindow* window = activeWindow.Get();
  return window ? window->SelectedCountry() : std::string();
}

void PrivacyPolicyWindowController::Describe(engine::ComponentType<PrivacyPolicyWindowController>& type) {
  type.Field("_PrivacyPolicyWin", &PrivacyPolicyWindowController::_PrivacyPolicyWin)
      .Field("_PrivacyPolicyWinForGDPR", &PrivacyPolicyWindowController::_PrivacyPolicyWinForGDPR)
      .Field("_PrivacyPolicyWinForJP", &PrivacyPolicyWindowController::_PrivacyPolicyWinForJP)
      .Field("_PrivacyPolicyWinForOther", &PrivacyPolicyWindowController::_PrivacyPolicyWinForOther)
      .Field("_CanNotPlayWin", &PrivacyPolicyWindowController::_CanNotPlayWin)
      .Method("Open", &PrivacyPolicyWindowController::Open)
      .Method("ChangeCountry", &PrivacyPolicyWindowController::ChangeCountry);
}
