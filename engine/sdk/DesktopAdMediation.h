#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList2D.h"
#include "engine/sdk/AdMediationClient.h"
#include "engine/sdk/AdOutcomePlan.h"
#include "engine/sdk/AdOverlay.h"
#include "engine/sdk/SdkWorker.h"
#include "engine/sdk/ServiceSettings.h"

namespace engine {

// The desktop stand-in of the ad-mediation library. It initialises on its own thread after the
// configured delay, loads interstitials and banners by ad-unit id with the configured latency and
// seeded outcomes, and answers every request through callbacks from that thread. A shown
// interstitial is a full-screen overlay with a close control; a visible banner is a strip at the
// bottom of the screen; both are drawn through Draw() as a renderer overlay source. Headless, a
// shown interstitial closes by itself after the configured number of frames. While the
// do-not-sell choice is set, ads carry no "personalised" marker.
//
// Requests, Draw, HandleTap and AdvanceFrame are main-thread calls; the rest is thread-safe.
class DesktopAdMediation final : public AdMediationClient {
 public:
  struct Options {
    bool headless = true;  // a shown interstitial closes by itself after autoCloseFrames
    SdkWorker::TimeMode time = SdkWorker::TimeMode::Real;  // what the delays and latencies count in
  };
  // A banner as the stand-in holds it.
  struct BannerSnapshot {
    BannerPosition position = BannerPosition::BottomCenter;
    Color background = Color::Clear();
    bool visible = false;
    bool loaded = false;
  };

  DesktopAdMediation(AdServiceSettings settings, Options options);
  explicit DesktopAdMediation(AdServiceSettings settings)
      : DesktopAdMediation(std::move(settings), Options{}) {}
  // Stops the thread first; callbacks already due still run, later ones are dropped.
  ~DesktopAdMediation() override;

  // --- AdMediationClient (see there) -------------------------------------------------------
  ListenerId AddInitializedListener(InitializedCallback callback) override;
  ListenerId AddInterstitialListener(InterstitialEvents events) override;
  ListenerId AddBannerListener(BannerEvents events) override;
  bool RemoveListener(ListenerId id) override;
  void SetSdkKey(const std::string& sdkKey) override;
  void InitializeSdk() override;
  bool IsInitialized() const override;
  AdSdkConfiguration Configuration() const override;
  void SetDoNotSell(bool doNotSell) override;
  void LoadInterstitial(const std::string& adUnitId) override;
  bool IsInterstitialReady(const std::string& adUnitId) const override;
  void ShowInterstitial(const std::string& adUnitId, const std::string& placement,
                        const std::string& customData) override;
  void CreateBanner(const std::string& adUnitId, BannerPosition position) override;
  void SetBannerBackgroundColor(const std::string& adUnitId, const Color& color) override;
  void ShowBanner(const std::string& adUnitId) override;
  void HideBanner(const std::string& adUnitId) override;

  // --- Desktop side -----------------------------------------------------------------------
  // Once per frame (a frame-start pump): counts the frames a shown interstitial has been up.
  void AdvanceFrame();
  // Simulated time: moves the thread's clock on and waits, bounded, for the answers then due (see
  // SdkWorker::AdvanceTime). Real time: nothing to do.
  bool AdvanceTime(double seconds, double timeoutSeconds) {
    return m_worker.AdvanceTime(seconds, timeoutSeconds);
  }
  // Draws the visible banners, then a shown interstitial over them.
  void Draw(DrawList2D& list, Vec2 screenSize) const;
  // A tap at a screen point: the close control closes the interstitial, the creative is a click.
  // True when an ad took the tap (a shown interstitial takes every tap).
  bool HandleTap(Vec2 point, Vec2 screenSize);

  // Whether an interstitial is up.
  bool IsInterstitialShowing() const;
  // The do-not-sell choice last passed.
  bool IsDoNotSell() const;
  // How many loads were requested for the unit (loads refused while one runs included).
  int LoadRequestCount(const std::string& adUnitId) const;
  // The unit's banner, or nullopt when none was created.
  std::optional<BannerSnapshot> Banner(const std::string& adUnitId) const;
  // Waits until the thread has nothing due (tests); true when it got there in time.
  bool WaitIdle(double timeoutSeconds) { return m_worker.WaitIdle(timeoutSeconds); }

 private:
  enum class UnitState { Empty, Loading, Ready, Showing };
  struct InterstitialUnit {
    UnitState state = UnitState::Empty;
    int loadRequests = 0;
    AdInfo ad;
  };
  struct BannerUnit {
    BannerSnapshot view;
    bool impressionCounted = false;
    std::uint64_t loadGeneration = 0;
    AdInfo ad;
  };
  struct ShownInterstitial {
    std::string adUnitId;
    AdInfo ad;
    int frames = 0;
  };
  template <class Events>
  struct Subscription {
    ListenerId id;
    Events events;
  };

  AdInfo MakeAdInfoLocked(const std::string& adUnitId, const char* format,
                          const AdFormatBehaviour& behaviour);
  void FinishInitialize();
  void FinishInterstitialLoad(const std::string& adUnitId, AdOutcome outcome);
  void FailDisplayLocked(const std::string& adUnitId, AdErrorCode code, const AdInfo& ad);
  void CloseInterstitialLocked();
  void StartBannerLoadLocked(const std::string& adUnitId, BannerUnit& banner);
  void FinishBannerLoad(const std::string& adUnitId, std::uint64_t generation, AdOutcome outcome);
  void CountBannerImpressionLocked(const std::string& adUnitId, BannerUnit& banner);
  void SetBannerVisible(const std::string& adUnitId, bool visible, const char* operation);
  AdOverlayContent ContentLocked() const;

  // Hands each subscriber's callable to the thread; used with the lock held.
  template <class Invoke>
  void PostToInterstitialListenersLocked(Invoke invoke);
  template <class Invoke>
  void PostToBannerListenersLocked(Invoke invoke);

  const AdServiceSettings m_settings;
  const Options m_options;
  mutable std::mutex m_mutex;
  std::string m_sdkKey;
  bool m_initializing = false;
  bool m_initialized = false;
  bool m_doNotSell = false;
  AdSdkConfiguration m_configuration;
  AdOutcomePlan m_interstitialPlan;
  AdOutcomePlan m_bannerPlan;
  std::uint64_t m_creativeCount = 0;
  std::map<std::string, InterstitialUnit> m_interstitials;
  std::map<std::string, BannerUnit> m_banners;
  std::optional<ShownInterstitial> m_shown;
  std::vector<Subscription<InitializedCallback>> m_initializedListeners;
  std::vector<Subscription<InterstitialEvents>> m_interstitialListeners;
  std::vector<Subscription<BannerEvents>> m_bannerListeners;
  SdkWorker m_worker;  // last: stopped first, while everything it uses is alive
};

}  // namespace engine
