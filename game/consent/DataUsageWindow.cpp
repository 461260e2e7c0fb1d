/*
 * Runs a two-toggle consent choice whose OK button is locked or freed by toggle events. Opening
 * the window loads the stored choice into the toggles, and their handlers then set the button.
 * Pressing OK reads the not-agree toggle and passes the result to the saved user data, the ad
 * service and attribution.
 */
#include "game/consent/DataUsageWindow.h"

#include <string>

#include "engine/platform/Paths.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Toggle.h"
#include "framework/text/TextTagReplace.h"
#include "game/data/GameDataUtility.h"
#include "game/services/AdjustController.h"
#include "game/services/AppLovinMaxController.h"

void DataUsageWindow::OnAwake() {
  if (engine::RichText* mainText = _MainText.Get()) {
    Orvane::TextTagReplace replacer;
    replacer.AddReplaceTag("<VIEW_APP_NAME>", std::string(engine::Paths::ProductName()));
    replacer.Replace(*mainText);
  }
  // The listeners hold a Ref instead of a bare this, and test it on each call, so an event that
  // arrives after the window is gone does nothing.
  const engine::Ref<DataUsageWindow> self(this);
  OnOKListener.Add([self](Window* win) {
    if (DataUsageWindow* window = self.Get()) window->OnSubmit(win);
  });
  if (engine::Toggle* agree = _DataUsageAgree.Get()) {
    agree->onValueChanged.AddListener([self](bool) {
      if (DataUsageWindow* window = self.Get()) window->OnDataUsage();
    });
  }
  if (engine::Toggle* notAgree = _DataUsageNotAgree.Get()) {
    notAgree->onValueChanged.AddListener([self](bool) {
      if (DataUsageWindow* window = self.Get()) window->OnNotDataUsage();
    });
  }
}

void DataUsageWindow::OnPreOpen() {
  const GDDUserData* userData = GameDataUtility::GetUserData();
  if (!userData) return;
  const bool doNotSell = userData->IsDoNotSellMyInformation();
  engine::Toggle* agree = _DataUsageAgree.Get();
  engine::Toggle* notAgree = _DataUsageNotAgree.Get();
  // Each toggle's handler sets OK from that toggle alone, so the one that goes off is set first:
  // the other way round the last event would lock OK although a choice is shown.
  engine::Toggle* off = doNotSell ? agree : notAgree;
  // With a stored refusal, agree goes off first and its handler locks OK; not-agree then goes on
  // and its handler frees OK again.
  engine::Toggle* on = doNotSell ? notAgree : agree;
  if (off) off->SetIsOn(false);
  if (on) on->SetIsOn(true);
}

void DataUsageWindow::OnDataUsage() {
  const engine::Toggle* agree = _DataUsageAgree.Get();
  // An unset toggle counts as off here, which keeps OK locked.
  SetOKInteractable(agree && agree->IsOn());
}

void DataUsageWindow::OnNotDataUsage() {
  const engine::Toggle* notAgree = _DataUsageNotAgree.Get();
  SetOKInteractable(notAgree && notAgree->IsOn());
}

void DataUsageWindow::OnSubmit(Window* _win) {
  (void)_win;
  const engine::Toggle* notAgree = _DataUsageNotAgree.Get();
  // The whole result comes from this one toggle. Not-agree on gives isEnable false, so do-not-sell
  // is stored as true and tracking as false; agreeing stores the reverse.
  const bool isEnable = !(notAgree && notAgree->IsOn());
  if (GDDUserData* userData = GameDataUtility::GetUserData()) {
    userData->SetDoNotSellMyInformation(!isEnable);
    userData->SetTrackingEnable(isEnable);
    userData->Save();
  }
  // User data and the two services are tested separately, so one being absent does not keep the
  // choice from the others.
  if (AppLovinMaxController* ads = AppLovinMaxController::Instance()) ads->SetDoNotSell(!isEnable);
  if (AdjustController* adjust = AdjustController::Instance()) {
    adjust->SetAdjustEnable(isEnable);
    // The forget request goes out on refusal only; agreeing just enables attribution.
    if (!isEnable) adjust->GDPR_ForgetMe();
  }
}

void DataUsageWindow::SetOKInteractable(bool _isInteractable) {
  if (engine::Button* ok = _OKButton.Get()) ok->interactable = _isInteractable;
}

void DataUsageWindow::Describe(engine::ComponentType<DataUsageWindow>& type) {
  type.Base<Window>()
      .Field("_DataUsageAgree", &DataUsageWindow::_DataUsageAgree)
      .Field("_DataUsageNotAgree", &DataUsageWindow::_DataUsageNotAgree)
      .Field("_MainText", &DataUsageWindow::_MainText)
      .Method("OnDataUsage", &DataUsageWindow::OnDataUsage)
      .Method("OnNotDataUsage", &DataUsageWindow::OnNotDataUsage);
}
