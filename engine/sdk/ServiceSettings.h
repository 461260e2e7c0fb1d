#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sdk/AdTypes.h"

namespace engine {

// One outcome of a stand-in ad load or show: success, or a failure with its code.
struct AdOutcome {
  bool success = true;
  AdErrorCode code = AdErrorCode::Unspecified;
  bool operator==(const AdOutcome&) const = default;
};

// How the desktop ad stand-in answers loads and shows of one ad format. Outcomes come from the
// script first, in order, then from the seeded generator.
struct AdFormatBehaviour {
  double loadLatencySeconds = 0.5;
  double fillRate = 1.0;                                       // chance that a load fills
  std::vector<AdErrorCode> failureCodes{AdErrorCode::NoFill};  // a failed load picks one evenly
  std::vector<AdOutcome> loadScript;                           // "Fill" or an error-code name per load
  double displayFailureRate = 0.0;                             // chance that a show fails
  AdErrorCode displayFailureCode = AdErrorCode::DisplayFailed;
  std::vector<AdOutcome> displayScript;  // "Display" or an error-code name per show
  double revenue = 0.0;                  // US dollars reported per impression
};

// What the desktop stand-in's ads advertise, as a house ad: the game's services file names the
// game itself (a cross-promotion card).
struct HouseAdContent {
  std::string title;
  std::string tagline;
  std::string callToAction;
};

// The ad service: the adapter's key and ad units, and the desktop stand-in's behaviour.
struct AdServiceSettings {
  std::string sdkKey;
  std::string interstitialAdUnitIdAndroid;
  std::string interstitialAdUnitIdIos;
  std::string bannerAdUnitIdAndroid;
  std::string bannerAdUnitIdIos;

  double initializeDelaySeconds = 0.3;
  std::uint32_t seed = 1;
  std::string countryCode = "JP";
  std::string networkName = "DesktopNetwork";
  HouseAdContent houseAd;
  int autoCloseFrames = 180;           // headless runs close a shown interstitial after this many frames
  double bannerRefreshSeconds = 30.0;  // a banner loads again this long after each load; 0: never
  AdFormatBehaviour interstitial;
  AdFormatBehaviour banner;
};

// The analytics and remote-configuration service: where remote values come from, and the
// desktop stand-in's behaviour.
struct AnalyticsServiceSettings {
  // A file, http or https URL; without a scheme, a path inside the packaged assets.
  std::string remoteConfigUrl;
  int dependencyStatus = 0;  // what the dependency check reports (0: available)
  double dependencyCheckDelaySeconds = 0.1;
  double instanceIdDelaySeconds = 0.0;
  double minimumFetchIntervalSeconds = 3600.0;  // a fetch sooner than this after the last is throttled
  double fetchTimeoutSeconds = 10.0;
};

// The attribution service: the app token, and the desktop stand-in's behaviour.
struct AttributionServiceSettings {
  std::string appToken;
  int trackingAuthorizationAnswer = 3;  // what the desktop "prompt" answers (3: authorised)
  double promptDelaySeconds = 0.0;
};

// The services' configuration: Config/services.json in the packaged assets, overridden key by key
// by services.json in the data folder. Bad files or values are logged (naming the file and key)
// and leave the defaults; secrets are never logged, only whether they are set.
struct ServiceSettings {
  AdServiceSettings ads;
  AnalyticsServiceSettings analytics;
  AttributionServiceSettings attribution;

  // Reads the packaged file and the data folder's override.
  static ServiceSettings Load();
  // Reads a packaged file and an optional override file (a missing override is not an error).
  static ServiceSettings LoadFiles(const std::filesystem::path& packaged,
                                   const std::optional<std::filesystem::path>& override);
  // Merges an override's JSON text into the packaged JSON text, key by key, and reads the settings;
  // a text that is absent, not a JSON object or over the limits leaves its settings out. The
  // sources name the texts in log lines.
  static ServiceSettings FromJsonTexts(std::optional<std::string_view> packaged,
                                       std::string_view packagedSource,
                                       std::optional<std::string_view> override,
                                       std::string_view overrideSource);
  // Reads settings from JSON text; `source` names it in log lines.
  static ServiceSettings FromJsonText(std::string_view text, std::string_view source);

  // The process's settings, loaded on first use. Main thread only.
  static ServiceSettings Shared();
  // Replaces the process's settings (tests, tools). Main thread only.
  static void SetShared(ServiceSettings settings);
  // Forgets the process's settings; the next Shared() loads them again. Main thread only.
  static void ResetShared();

  // Limits on each settings file: bigger or deeper files are refused whole.
  static constexpr std::size_t kMaxBytes = 1024 * 1024;
  static constexpr std::size_t kMaxDepth = 32;

  // The packaged file's path relative to the assets, and the override's name in the data folder.
  static constexpr const char* kPackagedPath = "Config/services.json";
  static constexpr const char* kOverrideName = "services.json";
};

}  // namespace engine
