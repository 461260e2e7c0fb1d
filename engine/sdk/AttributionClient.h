#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Where attribution data goes: the service's test environment or the live one.
enum class AttributionEnvironment { Sandbox, Production };
// How much the attribution library logs; Suppress (when allowed) silences it.
enum class AttributionLogLevel { Verbose, Debug, Info, Warn, Error, Assert, Suppress };

const char* AttributionEnvironmentName(AttributionEnvironment environment);

// What the attribution library is started with.
struct AttributionConfig {
  std::string appToken;
  AttributionEnvironment environment = AttributionEnvironment::Sandbox;
  bool allowSuppressLogLevel = false;  // without it, Suppress logs like Assert
  AttributionLogLevel logLevel = AttributionLogLevel::Info;
};

// The attribution client library as the game's adapter sees it: one interface for the desktop
// stand-in and the phone libraries alike. Calls come from the main thread; the prompt's answer may
// arrive on any thread (the library's own, as a rule), so receivers bring it to the main thread.
class AttributionClient {
 public:
  using AuthorizationCallback = std::function<void(int status)>;

  virtual ~AttributionClient() = default;

  // Starts tracking with the configuration; starting again starts again.
  virtual void Start(const AttributionConfig& config) = 0;
  // Switches tracking on or off; the choice is kept across runs.
  virtual void SetEnabled(bool enabled) = 0;
  // Whether tracking is on.
  virtual bool IsEnabled() const = 0;
  // Tracks an event by its token.
  virtual void TrackEvent(std::string_view eventToken) = 0;
  // Asks the service to forget this device: everything stored goes and tracking stops for good.
  virtual void GdprForgetMe() = 0;
  // Asks the user for tracking authorisation; `receiver` names the object that gets the answer on
  // systems that deliver it by message. The answer: 0 not determined, 1 restricted, 2 denied,
  // 3 authorised (other values are possible and passed on as they are).
  virtual void RequestTrackingAuthorization(const std::string& receiver, AuthorizationCallback done) = 0;
};

}  // namespace engine
