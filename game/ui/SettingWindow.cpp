/*
 * Connects the settings window's controls to the stored user data. Each opening copies the saved
 * switches, the analytics identifier and the region's caption into the controls; after that, a
 * user's change comes back through the listeners added in OnAwake, which write the user data and
 * save it immediately. Missing user data or an unassigned control skips the step that needs it.
 */
#include "game/ui/SettingWindow.h"

#include <optional>

#include "engine/core/SceneObject.h"
#include "engine/platform/Clipboard.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "framework/sound/SoundManager.h"
#include "game/consent/OptoutController.h"
#include "game/consent/Region.h"
#include "game/core/SerializeGameDef.h"
#include "game/data/GameDataUtility.h"
#include "game/services/FirebaseController.h"
#include "game/ui/SlideToggle.h"

using Orvane::SoundManager;

namespace {

constexpr const char* kClipboardSuccessTextName = "ClipboardSuccessText";

// The analytics identifier; "" until the service has reported it.
std::string AppInstanceId() {
  const FirebaseController* firebase = FirebaseController::Instance();
  if (!firebase) return {};
  const std::optional<std::string>& id = firebase->AnalyticsInstanceId();
  return id ? *id : std::string();
}

}  // namespace

void SettingWindow::OnAwake() {
  // The listeners belong to the toggles, so they hold the window by handle and do nothing once it
  // has been destroyed.
  const engine::Ref<SettingWindow> self(this);
  if (SlideToggle* sound = _SoundEnableToggle.Get()) {
    sound->OnChangeValueListener.Add([self] {
      if (SettingWindow* window = self.Get()) window->OnSoundEnableValueChanged();
    });
  }
  if (SlideToggle* vibration = _VibrationEnableToggle.Get()) {
    vibration->OnChangeValueListener.Add([self] {
      if (SettingWindow* window = self.Get()) window->OnVibrationEnableValueChanged();
    });
  }
}

void SettingWindow::OnPreOpen() {
  const GDDUserData* userData = GameDataUtility::GetUserData();
  if (userData) {
    // SetEnable runs no listener, so loading the saved value here doesn't trigger another save.
    if (SlideToggle* sound = _SoundEnableToggle.Get()) sound->SetEnable(userData->IsSoundEnable());
    if (SlideToggle* vibration = _VibrationEnableToggle.Get())
      vibration->SetEnable(userData->IsVibrationEnable());
  }
  // Read again at each opening because the identifier may arrive after an earlier one; until then
  // the text is empty.
  if (engine::Text* appId = _AppIdText.Get()) appId->text = AppInstanceId();
  if (engine::SceneObject* notice = _ClipboardSuccessText.Get()) notice->SetActive(false);
  if (!userData) return;
  const std::string* title = OptoutTitleFor(userData->Country());
  engine::RichText* caption = _OptoutButtonTitle.Get();
  // With no matching region the button keeps the caption it already has.
  if (title && caption) caption->text = *title;
}

// The first matching region wins, so the order of the tests decides if two of them accept the same
// country. The result points into this window's own fields and must not outlive it.
const std::string* SettingWindow::OptoutTitleFor(const std::string& country) const {
  if (Region::IsGDPR(country)) return &_OptoutTitleForGDPR;
  if (Region::IsOther(country)) return &_OptoutTitleForOther;
  if (Region::IsJP(country)) return &_OptoutTitleForJP;
  if (Region::IsCCPA(country)) return &_OptoutTitleForCCPA;
  return nullptr;
}

void SettingWindow::OnSoundEnableValueChanged() {
  const SlideToggle* sound = _SoundEnableToggle.Get();
  GDDUserData* userData = GameDataUtility::GetUserData();
  if (!sound || !userData) return;
  // The toggle stores its new value before it calls its listeners, so IsEnable already gives the
  // user's choice.
  const bool isEnable = sound->IsEnable();
  userData->SetSoundEnable(isEnable);
  // Saved before the sound objects are looked for, so the choice is kept even when there is no
  // volume to change.
  userData->Save();
  // The resident scene carries both; a scene run without it keeps the saved switch only.
  if (!SoundManager::Instance() || !SerializeGameDef::Instance()) return;
  // Music goes on at volume 0 rather than stopping, so switching back needs no restart; the
  // defaults come back, not what was set before.
  if (isEnable) {
    SoundManager::SetVolumeBGM(SerializeGameDef::DefaultBgmVolume());
    SoundManager::SetVolumeSE(SerializeGameDef::DefaultSeVolume());
  } else {
    SoundManager::SetVolumeBGM(0.0f);
    SoundManager::SetVolumeSE(0.0f);
  }
}

// Only stores the choice; nothing is switched on or off here, so code that vibrates has to read
// the user data.
void SettingWindow::OnVibrationEnableValueChanged() {
  const SlideToggle* vibration = _VibrationEnableToggle.Get();
  GDDUserData* userData = GameDataUtility::GetUserData();
  if (!vibration || !userData) return;
  userData->SetVibrationEnable(vibration->IsEnable());
  userData->Save();
}

void SettingWindow::OnOptoutWinOpenButton() {
  if (OptoutController* optout = _Optout.Get()) optout->Open();
}

void SettingWindow::OnClipBoardButton() {
  engine::SetClipboardText(AppInstanceId());
  // The notice is found here by child name but hidden through `_ClipboardSuccessText` in
  // OnPreOpen. Both must lead to the same object, or the notice would still be showing at the next
  // opening.
  if (engine::SceneObject* notice = Owner().FindChild(kClipboardSuccessTextName)) notice->SetActive(true);
}

// Base<Window> brings in the window base's registrations. The two switch handlers are left out
// because OnAwake connects them in code.
void SettingWindow::Describe(engine::ComponentType<SettingWindow>& type) {
  type.Base<Window>()
      .Field("_SoundEnableToggle", &SettingWindow::_SoundEnableToggle)
      .Field("_VibrationEnableToggle", &SettingWindow::_VibrationEnableToggle)
      .Field("_Optout", &SettingWindow::_Optout)
      .Field("_OptoutButtonTitle", &SettingWindow::_OptoutButtonTitle)
      .Field("_AppIdText", &SettingWindow::_AppIdText)
      .Field("_ClipboardSuccessText", &SettingWindow::_ClipboardSuccessText)
      .Field("_OptoutTitleForCCPA", &SettingWindow::_OptoutTitleForCCPA)
      .Field("_OptoutTitleForJP", &SettingWindow::_OptoutTitleForJP)
      .Field("_OptoutTitleForGDPR", &SettingWindow::_OptoutTitleForGDPR)
      .Field("_OptoutTitleForOther", &SettingWindow::_OptoutTitleForOther)
      .Method("OnOptoutWinOpenButton", &SettingWindow::OnOptoutWinOpenButton)
      .Method("OnClipBoardButton", &SettingWindow::OnClipBoardButton);
}
