#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/sdk/AnalyticsTypes.h"
#include "engine/task/Task.h"
#include "framework/core/SingletonBehaviour.h"

namespace engine {
class AnalyticsClient;
}

// The game's adapter over the analytics and remote-configuration library: checks that the
// library can run, initialises analytics (collection switch, 30-minute sessions, the app-instance
// identifier) and remote configuration (no in-app defaults), fetches and activates the remote
// values, logs events and reads remote values by type. A resident singleton; every continuation
// of the library is brought to the main thread before it touches this adapter.
class FirebaseController : public Orvane::SingletonBehaviour<FirebaseController> {
 public:
  // At creation: the singleton check, then the status "unavailable (disabled)" until checked.
  void Awake() override;

  // The dependency check's result; "unavailable (disabled)" until it arrives.
  engine::AnalyticsDependencyStatus DependencyStatus() const { return m_dependencyStatus; }
  // Unset until the library reports it, some frames after initialisation.
  const std::optional<std::string>& AnalyticsInstanceId() const { return m_analyticsInstanceId; }
  // Whether analytics has been initialised.
  bool IsInitializeAnalytics() const { return m_isInitializeAnalytics; }
  // Whether the remote-configuration defaults have been set.
  bool IsInitializeRemoteConfig() const { return m_isInitializeRemoteConfig; }
  // Whether the dependency check reported the library available.
  bool IsFirebaseEnable() const { return m_dependencyStatus == engine::AnalyticsDependencyStatus::Available; }
  // Whether analytics and the remote-configuration defaults are both in place.
  bool IsInitialized() const { return m_isInitializeAnalytics && m_isInitializeRemoteConfig; }

  // Checks the dependencies, then initialises analytics and remote configuration. The check starts
  // at once; the task (which need not be awaited) ends once its continuation has run.
  engine::Task Initialize(bool _isAutoAnalyticsEnable);
  // Collection switch, session time-out, identifier request; called by Initialize.
  void InitializeAnalytics(bool _isAutoAnalyticsEnable);
  // Switches analytics collection; no state test.
  void SetAnalyticsCollectionEnable(bool _isEnable);

  // Logs an event without parameters; inert until analytics is initialised.
  void OutLog(const std::string& _name);
  // Logs an event with one integer parameter; inert until analytics is initialised.
  void OutLog(const std::string& _name, const std::string& _parameterName, std::int32_t _value);
  // Logs an event with several parameters; inert until analytics is initialised.
  void OutLog(const std::string& _name, const std::vector<engine::AnalyticsParameter>& _parameters);

  // Sets empty defaults; called by Initialize.
  void InitializeRemoteConfig();
  // Fetches (always from the service) and activates on success; the task ends once the
  // completion handler has run.
  engine::Task FetchRemoteConfig();
  // The fetch's completion handler: branches on the library's last fetch status.
  void OnCompleteFetchRemoteConfig(bool _isFetchSucceeded);

  // Typed reads of the active remote values; a missing key reads as "", 0, 0.0 or false.
  // The value as text.
  std::string GetRemoteConfigString(const std::string& _parameterName) const;
  // The value as a 64-bit integer.
  std::int64_t GetRemoteConfigLong(const std::string& _parameterName) const;
  // The 64-bit value's low 32 bits.
  std::int32_t GetRemoteConfigInt(const std::string& _parameterName) const;
  // The value as a double.
  double GetRemoteConfigDouble(const std::string& _parameterName) const;
  // The double value in single precision.
  float GetRemoteConfigFloat(const std::string& _parameterName) const;
  // The value as a boolean.
  bool GetRemoteConfigBool(const std::string& _parameterName) const;

 private:
  engine::AnalyticsClient* Sdk() const;
  void OnDependencyChecked(engine::AnalyticsDependencyStatus status, bool isAutoAnalyticsEnable);
  bool CanOutLog() const;
  // A task that ends in the first frame in which *done is true.
  static engine::Task WaitUntilDone(std::shared_ptr<bool> done);

  engine::AnalyticsDependencyStatus m_dependencyStatus =
      engine::AnalyticsDependencyStatus::UnavailableDisabled;
  std::optional<engine::AnalyticsApp> m_app;
  std::optional<std::string> m_analyticsInstanceId;
  bool m_isInitializeAnalytics = false;
  bool m_isInitializeRemoteConfig = false;
};
