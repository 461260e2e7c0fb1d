#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Why an ad failed to load or to display. Names follow the mediation service's error codes.
enum class AdErrorCode {
  Unspecified,
  NoFill,
  AdLoadFailed,
  NetworkError,
  Timeout,
  NoNetwork,
  FullscreenAdAlreadyShowing,
  FullscreenAdNotReady,
  DisplayFailed,
};

// The code's name as the service spells it ("NoFill", "NetworkError", "Timeout", ...).
const char* AdErrorCodeName(AdErrorCode code);
// The code with this exact name, or nullopt.
std::optional<AdErrorCode> ParseAdErrorCode(std::string_view name);

// What the service reports about a failed load or display.
struct AdErrorInfo {
  AdErrorCode code = AdErrorCode::Unspecified;
  std::string message;
};

// What the service reports about one ad.
struct AdInfo {
  std::string adUnitIdentifier;
  std::string adFormat;     // "INTER" or "BANNER"
  std::string networkName;  // the network that filled the ad
  std::string placement;    // as given to the show call; empty when none
  std::string creativeIdentifier;
  double revenue = 0.0;  // in US dollars; 0 when unknown
};

// The service's answer to initialisation.
struct AdSdkConfiguration {
  std::string countryCode;  // the country the service assigned to the device (ISO 3166 alpha-2)
};

// Where a banner sits on the screen.
enum class BannerPosition { TopCenter, BottomCenter };

}  // namespace engine
