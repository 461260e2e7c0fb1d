/*
 * Drives start-up from consent to the first game scene as a chain of awaited steps, with the
 * caption animating in a separate task. Consent comes first and can hold the chain indefinitely;
 * the analytics wait is limited and its failure lets the game go on. The stored user data links
 * the steps: the OK handler writes the consent, and ApplyConsent reads the tracking choice once
 * the ad service is ready, perhaps after this scene has gone.
 */
#include "game/consent/PreloadSceneController.h"

#include <optional>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/sdk/AnalyticsTypes.h"
#include "engine/task/Waits.h"
#include "engine/ui/RichText.h"
#include "framework/scene/SceneManager.h"
#include "game/consent/PrivacyPolicyUpdateNotificationWindow.h"
#include "game/consent/PrivacyPolicyWindowController.h"
#include "game/core/GameDef.h"
#include "game/core/SerializeGameDef.h"
#include "game/data/GameDataUtility.h"
#include "game/scene/SceneUtility.h"
#include "game/services/AdjustController.h"
#include "game/services/AppLovinMaxController.h"
#include "game/services/FirebaseController.h"

using engine::Log;

namespace {

engine::AnalyticsDependencyStatus AnalyticsStatus() {
  const FirebaseController* firebase = FirebaseController::Instance();
  // A missing controller reads as an unavailable service, so callers need no null check and the
  // wait simply runs out.
  return firebase ? firebase->DependencyStatus() : engine::AnalyticsDependencyStatus::UnavailableDisabled;
}

bool IsAnalyticsAvailable() { return AnalyticsStatus() == engine::AnalyticsDependencyStatus::Available; }

}  // namespace

void PreloadSceneController::OnInitialize() {
  Log::Info("[PreloadSceneController] OnInitialize");
  // The screen is already clear when the preload appears; it fades out as usual when it leaves.
  SetChangeEffectorIn(SceneUtility::FadeInEffectorCoroutine(0.0f));
  SetChangeEffectorOut(SceneUtility::FadeOutEffectorCoroutine(-1.0f));
  // Runs beside Preloading, so the caption keeps moving while that task waits for the user or a
  // service.
  StartTask(NowLoadingAnimeCoroutine());
}

void PreloadSceneController::OnBuild() {
  Log::Info("[PreloadSceneController] OnBuild");
  StartTask(Preloading());
  EndBuild();
}

engine::Task PreloadSceneController::NowLoadingAnimeCoroutine() {
  // One cycle lasts 1.2 seconds: the bare caption and three dots, each shown for 0.3. The loop has
  // no exit of its own, and the caption is looked up again after each wait because it may have
  // gone meanwhile.
  for (;;) {
    if (engine::RichText* caption = _NowLoadingText.Get()) caption->text = "Now Loading";
    co_await engine::WaitSeconds(LoadingTextAnimeDotInterval);
    for (std::int32_t i = 0; i < LoadingTextDotNum; ++i) {
      if (engine::RichText* caption = _NowLoadingText.Get()) caption->text += ".";
      co_await engine::WaitSeconds(LoadingTextAnimeDotInterval);
    }
  }
}

engine::Task PreloadSceneController::Preloading() {
  const GDDUserData* userData = GameDataUtility::GetUserData();
  if (!userData || !SerializeGameDef::Instance()) {
    // Start-up makes both before the preload; without them no consent can be kept.
    Log::Error("[PreloadSceneController] the user data or the game settings are missing; the preload stops");
    co_return;
  }
  // Three cases follow: no consent yet asks for it in full, consent to another version asks for
  // confirmation, and a matching version goes straight on. The test is for inequality, so a stored
  // version higher than the configured one also asks again.
  const std::int32_t version = userData->ConsentPrivacyPolicyVersion();
  if (version == GameDef::InvalidPrivacyPolicyVersion) {
    if (!_PrivacyPolicyWinController) {
      // Without consent no service may start: the flow stops here.
      Log::Error(
          "[PreloadSceneController] {0}: _PrivacyPolicyWinController is not set; consent cannot be asked",
          Owner().Path());
      co_return;
    }
    // Awaited, so no service below starts before the consent window has closed.
    co_await ConfirmPrivacyPolicy();
  } else if (version != SerializeGameDef::PrivacyPolicyVersion()) {
    if (!_PrivacyPolicyUpdateNotificationWin) {
      Log::Error(
          "[PreloadSceneController] {0}: _PrivacyPolicyUpdateNotificationWin is not set; the updated policy "
          "cannot be confirmed",
          Owner().Path());
      co_return;
    }
    co_await ConfirmPrivacyPolicyUpdate();
  }

  if (FirebaseController* firebase = FirebaseController::Instance()) {
    (void)firebase->Initialize(false);  // not awaited: its status is polled below
  }
  // Comes back whether or not analytics became available, so a failed service does not block the
  // start.
  co_await WaitAnalyticsAndFetch();
  InitializeAnalytics();

  // With consent already current, the steps above may finish quickly; this keeps the scene change
  // from cutting into the enter fade.
  co_await engine::WaitUntil([this] { return IsEndChangeEffectorIn(); });
  Orvane::SceneManager::ChangeScene(FirstSceneName());
}

engine::Task PreloadSceneController::WaitAnalyticsAndFetch() {
  float elapsed = 0.0f;
  while (elapsed < FirebaseInitializeWaitTime && !IsAnalyticsAvailable()) {
    // Counts frame time, not frames. At 0.25 seconds a frame, the loop waits eight frames, reaches
    // 2.0 and stops.
    elapsed += engine::Time::DeltaTime();
    co_await engine::NextFrame();
  }
  // The loop ends on success or on timeout, so the status has to be asked again to tell which.
  if (!IsAnalyticsAvailable()) {
    Log::Info("[PreloadSceneController] Firebase初期化に失敗。無効で起動します:status:{0}",
              engine::DependencyStatusName(AnalyticsStatus()));
    co_return;
  }
  // The time limit above covers availability only; the fetch is awaited for as long as it takes.
  if (FirebaseController* firebase = FirebaseController::Instance()) co_await firebase->FetchRemoteConfig();
}

engine::Task PreloadSceneController::ConfirmPrivacyPolicy() {
  const engine::Ref<PrivacyPolicyWindowController> controller = _PrivacyPolicyWinController;
  const engine::Ref<PreloadSceneController> self(this);
  // Set before the window opens, so the OK handler knows that a country selection exists.
  m_isConsentWindowShown = true;
  controller->OnOKListener.Add([self](Window* win) {
    if (PreloadSceneController* preload = self.Get()) preload->OnSubmitPrivacyPolicy(win);
  });
  controller->Open();
  // The lambda keeps its own Ref. If the controller is destroyed the condition stays false, so a
  // vanished window is not taken for consent.
  co_await engine::WaitUntil([controller] { return controller && controller->IsClose(); });
}

engine::Task PreloadSceneController::ConfirmPrivacyPolicyUpdate() {
  const engine::Ref<PrivacyPolicyUpdateNotificationWindow> window = _PrivacyPolicyUpdateNotificationWin;
  const engine::Ref<PreloadSceneController> self(this);
  window->OnOKListener.Add([self](Window* win) {
    if (PreloadSceneController* preload = self.Get()) preload->OnSubmitPrivacyPolicy(win);
  });
  window->Open(false);
  // As with the consent window, only a living window that reports itself closed lets the flow
  // continue.
  co_await engine::WaitUntil([window] { return window && window->IsClose(); });
}

// Shared by both windows' OK. The version is recorded in either case, the country only after a
// consent window, and one save covers both.
void PreloadSceneController::OnSubmitPrivacyPolicy(Window* /*win*/) {
  GDDUserData* userData = GameDataUtility::GetUserData();
  if (!userData) return;
  userData->UpdateConsentPrivacyPolicyVersion();
  // Confirming an updated policy is no new choice of country: no consent window was shown, so
  // there is no selection, and writing its empty code would leave the opt-out with no region.
  if (m_isConsentWindowShown) {
    if (const PrivacyPolicyWindowController* controller = _PrivacyPolicyWinController.Get()) {
      userData->SetCountry(controller->SelectedCountry());
    }
  }
  userData->Save();
}

void PreloadSceneController::InitializeAnalytics() {
  AppLovinMaxController* ads = AppLovinMaxController::Instance();
  // The flow still moves on to the first scene, but ApplyConsent is then not hooked up.
  if (!ads) {
    Log::Error("[PreloadSceneController] no AppLovinMaxController is loaded; the ad service is not started");
    return;
  }
  // Added before Initialize, so a service that becomes ready during that call still finds its
  // listener. A static function needs no Ref to this scene.
  ads->OnInitializedListener.Add(&PreloadSceneController::ApplyConsent);
  ads->Initialize();
}

// Looks up the user data and each service when called, so it applies the choice as stored at that
// moment.
void PreloadSceneController::ApplyConsent() {
  const GDDUserData* userData = GameDataUtility::GetUserData();
  if (!userData) return;
  const bool isTrackingEnable = userData->IsTrackingEnable();
  if (AdjustController* adjust = AdjustController::Instance()) {
    if (isTrackingEnable) {
      // StartAdjust is reached only with tracking allowed; a refusal just switches attribution
      // off.
      adjust->StartAdjust();
      adjust->SetAdjustEnable(true);
    } else {
      adjust->SetAdjustEnable(false);  // attribution is never started without consent
    }
  }
  if (FirebaseController* firebase = FirebaseController::Instance()) {
    firebase->SetAnalyticsCollectionEnable(isTrackingEnable);
  }
  if (AppLovinMaxController* ads = AppLovinMaxController::Instance()) {
    ads->SetDoNotSell(userData->IsDoNotSellMyInformation());
  }
}

std::string PreloadSceneController::FirstSceneName() {
  const std::optional<std::string>& recorded = GameDataUtility::GetTempGameData().firstSceneName;
  if (recorded) return *recorded;
  // Start-up records it before any scene change; without it the settings still name the scene.
  Log::Warning("[PreloadSceneController] the first scene was not recorded at start-up; using the settings'");
  // Preloading stops early without the settings, so the literal name serves only if they have
  // disappeared since.
  return SerializeGameDef::Instance() ? SerializeGameDef::FirstSceneName() : std::string("MainGame");
}

void PreloadSceneController::Describe(engine::ComponentType<PreloadSceneController>& type) {
  type.Field("_PrivacyPolicyWinController", &PreloadSceneController::_PrivacyPolicyWinController)
      .Field("_PrivacyPolicyUpdateNotificationWin",
             &PreloadSceneController::_PrivacyPolicyUpdateNotificationWin)
      .Field("_NowLoadingText", &PreloadSceneController::_NowLoadingText);
}
