#pragma once

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "engine/sdk/AnalyticsClient.h"
#include "engine/sdk/AnalyticsSession.h"
#include "engine/sdk/InstanceIdStore.h"
#include "engine/sdk/RemoteConfigAnswer.h"
#include "engine/sdk/SdkFiles.h"
#include "engine/sdk/SdkWorker.h"
#include "engine/sdk/ServiceSettings.h"

namespace engine {

class WebRequestClient;

// The desktop stand-in of the analytics and remote-configuration library. Everything it does
// happens on its own thread, which also answers every request:
// - the dependency check reports the configured status (forced "unavailable" by setting it);
// - the app-instance identifier is a random UUID kept in the data folder;
// - events, while collection is on, are appended as JSON lines to Services/analytics_events.jsonl
//   in the data folder with their time, session id (30-minute rule unless set otherwise) and the
//   identifier;
// - remote values are fetched with libcurl, through the thread's own WebRequestClient, from the
//   configured URL (file, http or https; a path without a scheme names a packaged asset). A fetch
//   sooner than the minimum interval after the last request is throttled without asking; HTTP 429
//   is throttled too; anything else that is not a values object is an error. Fetched values become
//   current on Activate. The transfer runs in real time in both time modes; its outcome is an
//   answer like the others.
class DesktopAnalytics final : public AnalyticsClient {
 public:
  // Simulated time: how long a frame step waits for a transfer in flight before releasing the
  // answers, so that a local fetch (a file or packaged asset) answers on a fixed frame. A slower
  // one answers at the first frame step after it ended.
  static constexpr double kFrameTransferWaitSeconds = 1.0;

  struct Options {
    std::filesystem::path dataDir;                         // empty: Paths::PersistentDataDir()
    SdkClock clock;                                        // empty: the system clock; called on both threads
    SdkWorker::TimeMode time = SdkWorker::TimeMode::Real;  // what the answers' delays count in
  };

  DesktopAnalytics(AnalyticsServiceSettings settings, Options options);
  explicit DesktopAnalytics(AnalyticsServiceSettings settings)
      : DesktopAnalytics(std::move(settings), Options{}) {}
  // Stops the thread first: queued event writes still reach the store; a running fetch is
  // abandoned without its callback.
  ~DesktopAnalytics() override;

  // --- AnalyticsClient (see there) ---------------------------------------------------------
  void CheckAndFixDependencies(DependencyCallback done) override;
  AnalyticsApp DefaultApp() const override;
  void SetAnalyticsCollectionEnabled(bool enabled) override;
  void SetSessionTimeout(std::chrono::milliseconds timeout) override;
  void GetAnalyticsInstanceId(InstanceIdCallback done) override;
  void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) override;
  void SetDefaults(std::map<std::string, std::string> defaults, CompletionCallback done) override;
  void Fetch(std::chrono::seconds cacheExpiration, CompletionCallback done) override;
  RemoteConfigInfo Info() const override;
  void Activate(CompletionCallback done) override;
  RemoteConfigValue GetValue(std::string_view key) const override;

  // --- Desktop side -------------------------------------------------------------------------
  // Whether events are being collected.
  bool IsCollectionEnabled() const;
  // The longest gap between events of one session.
  std::chrono::milliseconds SessionTimeout() const;
  // The event store and the identifier's file.
  std::filesystem::path EventStorePath() const { return m_dataDir / "Services" / "analytics_events.jsonl"; }
  std::filesystem::path InstanceIdPath() const { return m_dataDir / "Services" / "analytics_instance_id"; }
  // The URL fetches go to, after resolving a packaged path.
  std::string ResolvedRemoteConfigUrl() const;
  // Waits until the thread has nothing due (tests); true when it got there in time. A fetch in
  // flight polls in short jobs, so it may still be running afterwards.
  bool WaitIdle(double timeoutSeconds) { return m_worker.WaitIdle(timeoutSeconds); }
  // Simulated time: waits (at most kFrameTransferWaitSeconds) for a transfer in flight, then moves
  // the thread's clock on and waits, bounded, for the answers then due (see
  // SdkWorker::AdvanceTime). Real time: nothing to do.
  bool AdvanceTime(double seconds, double timeoutSeconds);

  // Whether an event name is one the service takes: 1 to 40 letters, digits and underscores,
  // beginning with a letter.
  static bool IsValidEventName(std::string_view name);

 private:
  using TimePoint = std::chrono::system_clock::time_point;

  TimePoint Now() const;
  void StartTransfer(const std::string& url, CompletionCallback done);
  void PollTransfers();
  void ConcludeTransfer(RemoteConfigAnswer answer, CompletionCallback done);
  void AwaitTransfer(double timeoutSeconds);
  void FinishFetch(RemoteConfigAnswer answer, const CompletionCallback& done);
  void AppendEvent(std::string line, TimePoint time, std::int64_t sessionId);

  const AnalyticsServiceSettings m_settings;
  const std::filesystem::path m_dataDir;
  const SdkClock m_clock;

  mutable std::mutex m_mutex;
  bool m_collectionEnabled = true;
  AnalyticsSession m_session;
  std::map<std::string, std::string> m_defaults;
  std::map<std::string, std::string> m_active;
  std::map<std::string, std::string> m_fetched;
  bool m_hasUnactivatedFetch = false;
  bool m_fetchInFlight = false;    // until the fetch's answer ran
  bool m_transferRunning = false;  // until the transfer's outcome was queued as an answer
  bool m_transferSlowLogged = false;
  std::condition_variable m_transferEnded;
  RemoteConfigInfo m_info;
  TimePoint m_lastSuccessfulFetch{};
  bool m_hasSucceeded = false;

  // Used on the thread only.
  InstanceIdStore m_instanceIds;
  std::unique_ptr<WebRequestClient> m_web;

  SdkWorker m_worker;  // last: stopped first, while everything it uses is alive
};

}  // namespace engine
