/*
 * Drives interstitial and banner ads through the bound ad-mediation client. Initialisation
 * registers a listener, sets the key and starts the library; its answer then sets up each ad
 * format that has a unit id. Library callbacks are posted to the main thread, where handlers
 * update the status text and retry counter and call the game's listeners. Interstitials form a
 * loop in which a close, a failed display or a failed load leads to the next load request.
 * Listener ids are collected along the way so that destruction can remove them from the client
 * they were added to.
 */
#include "game/services/AppLovinMaxController.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/platform/Log.h"
#include "engine/sdk/AdMediationClient.h"
#include "engine/sdk/ServiceClients.h"
#include "engine/sdk/ServiceSettings.h"
#include "framework/core/SystemUtility.h"
#include "game/services/MainThreadPost.h"

using engine::AdErrorInfo;
using engine::AdInfo;
using engine::Log;
using Orvane::SystemUtility;

namespace {

// Consecutive failures beyond this wait as long as the sixth: 2^6 = 64 s.
constexpr std::int32_t kMaxBackOffExponent = 6;

}  // namespace

void AppLovinMaxController::Awake() {
  SingletonBehaviour::Awake();
  // The settings are copied once, so changes made to the configuration after this point do not
  // reach the key or the unit ids.
  const engine::AdServiceSettings ads = engine::ServiceSettings::Shared().ads;
  _MaxSdkKey = ads.sdkKey;
  _InterstitialAdUnitId_IOS = ads.interstitialAdUnitIdIos;
  _BannerAdUnitId_IOS = ads.bannerAdUnitIdIos;
  _InterstitialAdUnitId_ANDROID = ads.interstitialAdUnitIdAndroid;
  _BannerAdUnitId_ANDROID = ads.bannerAdUnitIdAndroid;
}

void AppLovinMaxController::OnDestroy() {
  // A client that is no longer bound may be gone; its callbacks test this adapter's liveness anyway.
  if (m_subscribedSdk && m_subscribedSdk == engine::ServiceClients::AdMediation()) {
    // The ids belong to the client that issued them, which is why they are removed only while that
    // same client is still bound.
    for (engine::ListenerId id : m_subscriptions) m_subscribedSdk->RemoveListener(id);
  }
  m_subscriptions.clear();
  m_subscribedSdk = nullptr;
}

engine::AdMediationClient* AppLovinMaxController::Sdk() const {
  engine::AdMediationClient* sdk = engine::ServiceClients::AdMediation();
  if (!sdk) Log::Error("[AppLovinMaxController] no ad-mediation client is bound; the call is skipped");
  return sdk;
}

// Call this right after adding a listener: it pairs the id with the client bound at that moment,
// and destruction relies on the pair.
void AppLovinMaxController::Subscribe(engine::ListenerId id) {
  m_subscribedSdk = engine::ServiceClients::AdMediation();
  m_subscriptions.push_back(id);
}

// The platform is fixed when the code is built. The result refers to a member, so it is valid only
// as long as this object.
const std::string& AppLovinMaxController::GetInterstitialAdUnitId() const {
#if defined(SQUADSURGE_PLATFORM_IOS)
  return _InterstitialAdUnitId_IOS;
#else
  return _InterstitialAdUnitId_ANDROID;
#endif
}

const std::string& AppLovinMaxController::GetBannerAdUnitId() const {
#if defined(SQUADSURGE_PLATFORM_IOS)
  return _BannerAdUnitId_IOS;
#else
  return _BannerAdUnitId_ANDROID;
#endif
}

// Bypasses the logging accessor, so asking before a client is bound gives false without an error
// in the log.
bool AppLovinMaxController::IsInitialized() const {
  const engine::AdMediationClient* sdk = engine::ServiceClients::AdMediation();
  return sdk && sdk->IsInitialized();
}

// --- Initialisation ---------------------------------------------------------------------------

void AppLovinMaxController::Initialize() {
  engine::AdMediationClient* sdk = Sdk();
  if (!sdk) return;
  const engine::Ref<AppLovinMaxController> self(this);
  // The listener is added before the library is started, so an early answer is not missed. It
  // captures a reference to this adapter that can be tested, not a bare pointer, because the
  // answer may come after destruction.
  Subscribe(sdk->AddInitializedListener([self](const engine::AdSdkConfiguration& configuration) {
    PostToMainThread(self,
                     [configuration](AppLovinMaxController& ads) { ads.OnSdkInitialized(configuration); });
  }));
  // The key has to be in place before the start call below, which takes no key itself.
  sdk->SetSdkKey(_MaxSdkKey);
  Log::Info("[AppLovinMaxController] Max SDK Initialize begin");
  sdk->InitializeSdk();
}

void AppLovinMaxController::OnSdkInitialized(const engine::AdSdkConfiguration& /*configuration*/) {
  Log::Info("[AppLovinMaxController] Max SDK Initialize done");
  // The game hears of this before the ad formats are set up. A banner it asks for inside the
  // listener is remembered in the showing flag and shown when the banner is created below.
  SystemUtility::SafeCall(OnInitializedListener);
  // A format with an empty unit id is skipped whole: no listeners are added for it and no ad is
  // requested here.
  if (!GetInterstitialAdUnitId().empty()) InitializeInterstitialAds();
  if (!GetBannerAdUnitId().empty()) InitializeBannerAds();
}

void AppLovinMaxController::SetDoNotSell(bool _isEnable) {
  if (engine::AdMediationClient* sdk = Sdk()) sdk->SetDoNotSell(_isEnable);
}

// --- Interstitial -------------------------------------------------------------------------------

void AppLovinMaxController::InitializeInterstitialAds() {
  engine::AdMediationClient* sdk = Sdk();
  if (!sdk) return;
  const engine::Ref<AppLovinMaxController> self(this);
  engine::InterstitialEvents events;
  // This and the callbacks below follow one pattern: the unit id and details are copied into the
  // posted work, because the references received here may be gone by the time the main thread runs
  // it.
  events.onLoaded = [self](const std::string& unit, const AdInfo& info) {
    PostToMainThread(self,
                     [unit, info](AppLovinMaxController& ads) { ads.OnInterstitialLoadedEvent(unit, info); });
  };
  events.onLoadFailed = [self](const std::string& unit, const AdErrorInfo& error) {
    PostToMainThread(
        self, [unit, error](AppLovinMaxController& ads) { ads.OnInterstitialLoadFailedEvent(unit, error); });
  };
  events.onDisplayed = [self](const std::string& unit, const AdInfo& info) {
    PostToMainThread(
        self, [unit, info](AppLovinMaxController& ads) { ads.OnInterstitialDisplayedEvent(unit, info); });
  };
  events.onDisplayFailed = [self](const std::string& unit, const AdErrorInfo& error, const AdInfo&) {
    // The ad details that come with a display failure are dropped; the handler needs just the unit
    // and the error.
    PostToMainThread(self, [unit, error](AppLovinMaxController& ads) {
      ads.OnInterstitialDisplayFailedEvent(unit, error);
    });
  };
  events.onClicked = [self](const std::string& unit, const AdInfo& info) {
    PostToMainThread(
        self, [unit, info](AppLovinMaxController& ads) { ads.OnInterstitialClickedEvent(unit, info); });
  };
  events.onHidden = [self](const std::string& unit, const AdInfo& info) {
    PostToMainThread(self,
                     [unit, info](AppLovinMaxController& ads) { ads.OnInterstitialHiddenEvent(unit, info); });
  };
  events.onRevenuePaid = [self](const std::string& unit, const AdInfo& info) {
    PostToMainThread(
        self, [unit, info](AppLovinMaxController& ads) { ads.OnInterstitialRevenuePaidEvent(unit, info); });
  };
  // Registered before the first load, so the result of that load already reaches the handlers.
  Subscribe(sdk->AddInterstitialListener(std::move(events)));
  LoadInterstitial();
}

// Called for the first load, after a back-off wait, after a failed display and after a close. The
// outcome arrives later through the loaded or load-failed handler.
void AppLovinMaxController::LoadInterstitial() {
  m_interstitialStatusText = "Loading...";
  if (engine::AdMediationClient* sdk = Sdk()) sdk->LoadInterstitial(GetInterstitialAdUnitId());
}

void AppLovinMaxController::ShowInterstitial() {
  if (IsInterstitialReady()) {
    // Set before the show call, so the text written by the displayed handler replaces it and not
    // the other way round.
    m_interstitialStatusText = "Showing";
    if (engine::AdMediationClient* sdk = Sdk()) sdk->ShowInterstitial(GetInterstitialAdUnitId(), "", "");
  } else {
    // Nothing else happens on this path: no load is requested and no listener runs, so a caller
    // that waits for the hidden event must check readiness first.
    m_interstitialStatusText = "Ad not ready";
  }
}

// Skips the logging accessor, so it can be polled without a client and just returns false.
bool AppLovinMaxController::IsInterstitialReady() const {
  const engine::AdMediationClient* sdk = engine::ServiceClients::AdMediation();
  return sdk && sdk->IsInterstitialReady(GetInterstitialAdUnitId());
}

void AppLovinMaxController::OnInterstitialLoadedEvent(const std::string& adUnitId, const AdInfo&) {
  Log::Info("Interstitial loaded: [adUnitId]{0}", adUnitId);
  m_interstitialStatusText = "Loaded";
  // Ends the run of failures, so the next failed load waits 2 s again instead of continuing the
  // longer delays.
  m_interstitialRetryAttempt = 0;
}

void AppLovinMaxController::OnInterstitialLoadFailedEvent(const std::string&, const AdErrorInfo& errorInfo) {
  ++m_interstitialRetryAttempt;
  // The counter was raised first, so the first failure gives 2^1 = 2 s and the third 2^3 = 8 s. At
  // the seventh, min(6, 7) keeps the exponent at 6 and the wait at 64 s, while the counter itself
  // goes on rising.
  const double retryDelay = std::pow(2.0, std::min(kMaxBackOffExponent, m_interstitialRetryAttempt));
  const char* code = engine::AdErrorCodeName(errorInfo.code);
  m_interstitialStatusText = fmt::format("Load failed: {0}\nRetrying in {1}s...", code, retryDelay);
  Log::Info("Interstitial failed to load with error code: {0}", code);
  StartTask(RetryLoadInterstitialFlow(retryDelay));
}

// Waits once and asks for one load. If that load fails too, the load-failed handler starts a new
// flow with the next delay, so the repetition lives there and not in a loop here.
engine::Task AppLovinMaxController::RetryLoadInterstitialFlow(double delaySeconds) {
  co_await engine::WaitSeconds(delaySeconds);
  LoadInterstitial();
}

void AppLovinMaxController::OnInterstitialDisplayedEvent(const std::string& adUnitId, const AdInfo&) {
  Log::Info("Interstitial Displayed: [adUnitId]{0}", adUnitId);
  m_interstitialStatusText = "Showed";
  SystemUtility::SafeCall(OnInterstitialDisplayed);
}

void AppLovinMaxController::OnInterstitialDisplayFailedEvent(const std::string&,
                                                             const AdErrorInfo& errorInfo) {
  // The retry counter is left alone, since the back-off counts failed loads and not failed
  // displays.
  Log::Info("Interstitial failed to display with error code: {0}", engine::AdErrorCodeName(errorInfo.code));
  // The next ad starts loading before the game hears of the failure.
  LoadInterstitial();
  // Because the load was requested first, a listener that reads the status text here finds the
  // loading text, not the failure.
  SystemUtility::SafeCall(OnInterstitialFailedToDisplay);
}

void AppLovinMaxController::OnInterstitialClickedEvent(const std::string& adUnitId, const AdInfo&) {
  Log::Info("Interstitial clicked: [adUnitId]{0}", adUnitId);
  SystemUtility::SafeCall(OnInterstitialAdClicked);
}

void AppLovinMaxController::OnInterstitialHiddenEvent(const std::string& adUnitId, const AdInfo&) {
  Log::Info("Interstitial hidden: [adUnitId]{0}", adUnitId);
  // The next ad starts loading before the game hears of the close.
  LoadInterstitial();
  // The game typically resumes from this listener; the request for the following ad has already
  // been made, so nothing the listener does can delay it.
  SystemUtility::SafeCall(OnInterstitialHidden);
}

void AppLovinMaxController::OnInterstitialRevenuePaidEvent(const std::string&, const AdInfo& adInfo) {
  Log::Info("Interstitial revenue paid");
  LogRevenue(adInfo);
  SystemUtility::SafeCall(OnInterstitialRevenuePaid);
}

// Works without a client too: the country code is then empty, and the remaining values come from
// the reported ad details.
void AppLovinMaxController::LogRevenue(const AdInfo& adInfo) const {
  const engine::AdMediationClient* sdk = engine::ServiceClients::AdMediation();
  const std::string countryCode = sdk ? sdk->Configuration().countryCode : std::string();
  Log::Info("[countryCode]{0}, [networkName]{1}, [adUnitIdentifier]{2}, [placement]{3}", countryCode,
            adInfo.networkName, adInfo.adUnitIdentifier, adInfo.placement);
}

// --- Banner ---------------------------------------------------------------------------------------

void AppLovinMaxController::InitializeBannerAds() {
  engine::AdMediationClient* sdk = Sdk();
  if (!sdk) return;
  const engine::Ref<AppLovinMaxController> self(this);
  engine::BannerEvents events;
  // These callbacks copy their arguments and post to the main thread in the same way as the
  // interstitial ones.
  events.onLoaded = [self](const std::string& unit, const AdInfo& info) {
    PostToMainThread(self,
                     [unit, info](AppLovinMaxController& ads) { ads.OnBannerAdLoadedEvent(unit, info); });
  };
  events.onLoadFailed = [self](const std::string& unit, const AdErrorInfo& error) {
    PostToMainThread(
        self, [unit, error](AppLovinMaxController& ads) { ads.OnBannerAdLoadFailedEvent(unit, error); });
  };
  events.onClicked = [self](const std::string& unit, const AdInfo& info) {
    PostToMainThread(self,
                     [unit, info](AppLovinMaxController& ads) { ads.OnBannerAdClickedEvent(unit, info); });
  };
  events.onRevenuePaid = [self](const std::string& unit, const AdInfo& info) {
    PostToMainThread(
        self, [unit, info](AppLovinMaxController& ads) { ads.OnBannerAdRevenuePaidEvent(unit, info); });
  };
  // Listening starts before the banner is created, so its first load result is not missed.
  Subscribe(sdk->AddBannerListener(std::move(events)));
  // Created hidden: the game shows it when play starts.
  sdk->CreateBanner(GetBannerAdUnitId(), engine::BannerPosition::BottomCenter);
  // Opaque white. The banner must exist by now, so this follows its creation.
  sdk->SetBannerBackgroundColor(GetBannerAdUnitId(), engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
  // Play may start before the SDK is ready; the banner asked for then is shown once it exists.
  if (m_isBannerShowing) sdk->ShowBanner(GetBannerAdUnitId());
}

void AppLovinMaxController::OnBannerAdLoadedEvent(const std::string& adUnitId, const AdInfo&) {
  Log::Info("Banner ad loaded: [adUnitId]{0}", adUnitId);
}

// A failed banner load is only logged; unlike the interstitial, no retry is scheduled here and the
// game is not told.
void AppLovinMaxController::OnBannerAdLoadFailedEvent(const std::string&, const AdErrorInfo& errorInfo) {
  Log::Info("Banner ad failed to load with error code: {0}", engine::AdErrorCodeName(errorInfo.code));
}

void AppLovinMaxController::OnBannerAdClickedEvent(const std::string&, const AdInfo&) {
  Log::Info("Banner ad clicked");
}

// Revenue from banners goes to the log alone; there is no game listener for it as there is for
// interstitials.
void AppLovinMaxController::OnBannerAdRevenuePaidEvent(const std::string&, const AdInfo& adInfo) {
  Log::Info("Banner ad revenue paid");
  LogRevenue(adInfo);
}

void AppLovinMaxController::SetBannerShowing(bool _isEnable) {
  if (engine::AdMediationClient* sdk = Sdk()) {
    if (_isEnable) {
      sdk->ShowBanner(GetBannerAdUnitId());
    } else {
      sdk->HideBanner(GetBannerAdUnitId());
    }
  }
  // Recorded even when no client is bound. If play starts before the library is ready, banner
  // setup finds true here and shows the banner then; a hide request made meanwhile cancels that.
  m_isBannerShowing = _isEnable;
}

// Works from the last request, not from what is on screen: the flag starts false, so the first
// toggle shows the banner and the second hides it.
void AppLovinMaxController::ToggleBannerVisibility() { SetBannerShowing(!m_isBannerShowing); }
