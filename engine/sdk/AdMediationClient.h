#pragma once

#include <functional>
#include <string>

#include "engine/platform/Listener.h"
#include "engine/scene/Color.h"
#include "engine/sdk/AdTypes.h"

namespace engine {

// Interstitial events, one callable per event; unset callables are skipped.
struct InterstitialEvents {
  std::function<void(const std::string& adUnitId, const AdInfo&)> onLoaded;
  std::function<void(const std::string& adUnitId, const AdErrorInfo&)> onLoadFailed;
  std::function<void(const std::string& adUnitId, const AdInfo&)> onDisplayed;
  std::function<void(const std::string& adUnitId, const AdErrorInfo&, const AdInfo&)> onDisplayFailed;
  std::function<void(const std::string& adUnitId, const AdInfo&)> onClicked;
  std::function<void(const std::string& adUnitId, const AdInfo&)> onHidden;
  std::function<void(const std::string& adUnitId, const AdInfo&)> onRevenuePaid;
};

// Banner events, one callable per event; unset callables are skipped.
struct BannerEvents {
  std::function<void(const std::string& adUnitId, const AdInfo&)> onLoaded;
  std::function<void(const std::string& adUnitId, const AdErrorInfo&)> onLoadFailed;
  std::function<void(const std::string& adUnitId, const AdInfo&)> onClicked;
  std::function<void(const std::string& adUnitId, const AdInfo&)> onRevenuePaid;
};

// The ad-mediation client library as the game's ad adapter sees it: one interface for the
// desktop stand-in and the phone libraries alike. Calls come from the main thread; callbacks may
// arrive on any thread (the library's own, as a rule), so receivers bring them to the main thread.
class AdMediationClient {
 public:
  using InitializedCallback = std::function<void(const AdSdkConfiguration&)>;

  virtual ~AdMediationClient() = default;

  // Adds a callback for "initialisation finished"; the id removes it again.
  virtual ListenerId AddInitializedListener(InitializedCallback callback) = 0;
  // Adds interstitial event callbacks; the id removes them again.
  virtual ListenerId AddInterstitialListener(InterstitialEvents events) = 0;
  // Adds banner event callbacks; the id removes them again.
  virtual ListenerId AddBannerListener(BannerEvents events) = 0;
  // Removes callbacks added by any of the Add operations; false when the id is unknown.
  virtual bool RemoveListener(ListenerId id) = 0;

  // The key that identifies the app to the service; given before initialisation.
  virtual void SetSdkKey(const std::string& sdkKey) = 0;
  // Starts initialisation; the initialised callbacks run when it finishes.
  virtual void InitializeSdk() = 0;
  // Whether initialisation has finished.
  virtual bool IsInitialized() const = 0;
  // The configuration the service assigned (empty fields before initialisation).
  virtual AdSdkConfiguration Configuration() const = 0;
  // The user's choice that their personal information must not be sold; any time.
  virtual void SetDoNotSell(bool doNotSell) = 0;

  // Requests an interstitial for the unit.
  virtual void LoadInterstitial(const std::string& adUnitId) = 0;
  // Whether an interstitial of the unit is loaded and not yet shown.
  virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
  // Shows the unit's loaded interstitial full screen.
  virtual void ShowInterstitial(const std::string& adUnitId, const std::string& placement,
                                const std::string& customData) = 0;

  // Creates the unit's banner, hidden, at a screen position; it starts loading at once.
  virtual void CreateBanner(const std::string& adUnitId, BannerPosition position) = 0;
  // Sets the colour behind the banner's creative.
  virtual void SetBannerBackgroundColor(const std::string& adUnitId, const Color& color) = 0;
  // Shows the unit's banner.
  virtual void ShowBanner(const std::string& adUnitId) = 0;
  // Hides the unit's banner.
  virtual void HideBanner(const std::string& adUnitId) = 0;
};

}  // namespace engine
