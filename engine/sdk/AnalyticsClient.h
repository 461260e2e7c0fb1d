#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sdk/AnalyticsTypes.h"

namespace engine {

// The analytics and remote-configuration client library as the game's adapter sees it: one
// interface for the desktop stand-in and the phone libraries alike. Calls come from the main
// thread; completions may arrive on any thread (the library's own, as a rule), so receivers bring
// them to the main thread.
class AnalyticsClient {
 public:
  using DependencyCallback = std::function<void(AnalyticsDependencyStatus)>;
  using InstanceIdCallback = std::function<void(std::string)>;
  using CompletionCallback = std::function<void(bool succeeded)>;

  virtual ~AnalyticsClient() = default;

  // --- Platform ---------------------------------------------------------------------------
  // Checks (and where it can, fixes) what the library needs on the device; reports the status.
  virtual void CheckAndFixDependencies(DependencyCallback done) = 0;
  // The library's default application object.
  virtual AnalyticsApp DefaultApp() const = 0;

  // --- Analytics --------------------------------------------------------------------------
  // Switches event collection; events logged while it is off are dropped.
  virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
  // How long without events ends a session.
  virtual void SetSessionTimeout(std::chrono::milliseconds timeout) = 0;
  // Reports the app-instance identifier of this installation.
  virtual void GetAnalyticsInstanceId(InstanceIdCallback done) = 0;
  // Logs an event with its parameters (none for an empty list).
  virtual void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) = 0;

  // --- Remote configuration ---------------------------------------------------------------
  // Sets the in-app default values; reports when they are in place.
  virtual void SetDefaults(std::map<std::string, std::string> defaults, CompletionCallback done) = 0;
  // Fetches the remote values unless the cached ones are younger than cacheExpiration (zero: always
  // ask the service). Reports success; Info() then tells how the fetch ended.
  virtual void Fetch(std::chrono::seconds cacheExpiration, CompletionCallback done) = 0;
  // What the library knows of the last fetch.
  virtual RemoteConfigInfo Info() const = 0;
  // Makes the fetched values current; reports whether there were new values to activate.
  virtual void Activate(CompletionCallback done) = 0;
  // The current value of a key: remote, else default, else the static empty value.
  virtual RemoteConfigValue GetValue(std::string_view key) const = 0;
};

}  // namespace engine
