#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/Listener.h"
#include "engine/sdk/AdTypes.h"
#include "engine/task/Task.h"
#include "framework/core/SingletonBehaviour.h"

namespace engine {
class AdMediationClient;
}

// The game's adapter over the ad-mediation library: starts it with the app's SDK key, keeps one
// interstitial loaded (retrying failed loads after 2, 4, 8, 16, 32, then 64 s), creates the banner
// hidden at the bottom centre, forwards the do-not-sell choice and tells the game about
// interstitial events through its listeners. A resident singleton; the key and ad units come from
// the services' configuration. The library's callbacks are brought to the main thread first.
class AppLovinMaxController : public Orvane::SingletonBehaviour<AppLovinMaxController> {
 public:
  // At creation: the singleton check, then the key and ad units from the configuration.
  void Awake() override;
  // When destroyed: stops receiving the library's events.
  void OnDestroy() override;

  // Starts the library (once per run, from the preload scene).
  void Initialize();
  // Passes the do-not-sell choice; allowed before and after initialisation.
  void SetDoNotSell(bool _isEnable);
  // Requests an interstitial for the unit.
  void LoadInterstitial();
  // Shows the interstitial when one is ready; otherwise only notes "Ad not ready".
  void ShowInterstitial();
  // Whether the library has an interstitial ready for the unit.
  bool IsInterstitialReady() const;
  // Shows or hides the banner.
  void SetBannerShowing(bool _isEnable);
  // Inverts the banner's last requested visibility.
  void ToggleBannerVisibility();

  // What the interstitial is doing, for people: "Loading...", "Loaded", "Showing", ...
  const std::string& InterstitialStatusText() const { return m_interstitialStatusText; }
  // The banner visibility last asked for.
  bool IsBannerShowing() const { return m_isBannerShowing; }
  // Whether the library reports itself initialised.
  bool IsInitialized() const;
  // Consecutive interstitial load failures; 0 after a successful load.
  std::int32_t InterstitialRetryAttempt() const { return m_interstitialRetryAttempt; }
  // The ad units of the running platform (the Android ones unless built for iOS).
  const std::string& GetInterstitialAdUnitId() const;
  const std::string& GetBannerAdUnitId() const;

  // Listeners run on the main thread; owners may append to them or replace them.
  // When the library reports itself initialised.
  engine::Listener<> OnInitializedListener;
  // When an interstitial was displayed.
  engine::Listener<> OnInterstitialDisplayed;
  // When an interstitial failed to display (after the next load was asked for).
  engine::Listener<> OnInterstitialFailedToDisplay;
  // When an interstitial was clicked.
  engine::Listener<> OnInterstitialAdClicked;
  // When an interstitial was closed (after the next load was asked for).
  engine::Listener<> OnInterstitialHidden;
  // When revenue was reported for an interstitial.
  engine::Listener<> OnInterstitialRevenuePaid;

 private:
  engine::AdMediationClient* Sdk() const;
  void Subscribe(engine::ListenerId id);

  void OnSdkInitialized(const engine::AdSdkConfiguration& configuration);
  void InitializeInterstitialAds();
  void InitializeBannerAds();

  void OnInterstitialLoadedEvent(const std::string& adUnitId, const engine::AdInfo& adInfo);
  void OnInterstitialLoadFailedEvent(const std::string& adUnitId, const engine::AdErrorInfo& errorInfo);
  void OnInterstitialDisplayedEvent(const std::string& adUnitId, const engine::AdInfo& adInfo);
  void OnInterstitialDisplayFailedEvent(const std::string& adUnitId, const engine::AdErrorInfo& errorInfo);
  void OnInterstitialClickedEvent(const std::string& adUnitId, const engine::AdInfo& adInfo);
  void OnInterstitialHiddenEvent(const std::string& adUnitId, const engine::AdInfo& adInfo);
  void OnInterstitialRevenuePaidEvent(const std::string& adUnitId, const engine::AdInfo& adInfo);

  void OnBannerAdLoadedEvent(const std::string& adUnitId, const engine::AdInfo& adInfo);
  void OnBannerAdLoadFailedEvent(const std::string& adUnitId, const engine::AdErrorInfo& errorInfo);
  void OnBannerAdClickedEvent(const std::string& adUnitId, const engine::AdInfo& adInfo);
  void OnBannerAdRevenuePaidEvent(const std::string& adUnitId, const engine::AdInfo& adInfo);

  // "[countryCode]..., [networkName]..., [adUnitIdentifier]..., [placement]..."
  void LogRevenue(const engine::AdInfo& adInfo) const;
  // The one-shot retry timer of the load back-off.
  engine::Task RetryLoadInterstitialFlow(double delaySeconds);

  std::string _MaxSdkKey;
  std::string _InterstitialAdUnitId_IOS;
  std::string _BannerAdUnitId_IOS;
  std::string _InterstitialAdUnitId_ANDROID;
  std::string _BannerAdUnitId_ANDROID;

  std::string m_interstitialStatusText;
  std::int32_t m_interstitialRetryAttempt = 0;
  bool m_isBannerShowing = false;

  engine::AdMediationClient* m_subscribedSdk = nullptr;
  std::vector<engine::ListenerId> m_subscriptions;
};
