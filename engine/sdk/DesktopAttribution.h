#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include "engine/sdk/AttributionClient.h"
#include "engine/sdk/SdkFiles.h"
#include "engine/sdk/SdkWorker.h"
#include "engine/sdk/ServiceSettings.h"

namespace engine {

// The desktop stand-in of the attribution library. Events tracked while it is started and enabled
// are appended as JSON lines to Services/attribution_events.jsonl in the data folder; the enable
// switch is kept in Services/attribution_state.json. Forgetting the device erases the events and
// leaves only the "forgotten" mark, after which nothing is tracked again. The tracking-
// authorisation "prompt" answers the configured value (desktop has no system prompt). Files are
// written on the library's own thread as background work, in order; the thread also delivers the
// prompt's answer.
class DesktopAttribution final : public AttributionClient {
 public:
  struct Options {
    std::filesystem::path dataDir;                         // empty: Paths::PersistentDataDir()
    SdkClock clock;                                        // empty: the system clock
    SdkWorker::TimeMode time = SdkWorker::TimeMode::Real;  // what the prompt's delay counts in
  };

  // Reads the kept state (enable switch, forgotten mark) from the data folder.
  DesktopAttribution(AttributionServiceSettings settings, Options options);
  explicit DesktopAttribution(AttributionServiceSettings settings)
      : DesktopAttribution(std::move(settings), Options{}) {}
  // Stops the thread first; writes already queued still reach their files.
  ~DesktopAttribution() override;

  // --- AttributionClient (see there) --------------------------------------------------------
  void Start(const AttributionConfig& config) override;
  void SetEnabled(bool enabled) override;
  bool IsEnabled() const override;
  void TrackEvent(std::string_view eventToken) override;
  void GdprForgetMe() override;
  void RequestTrackingAuthorization(const std::string& receiver, AuthorizationCallback done) override;

  // --- Desktop side ---------------------------------------------------------------------------
  // How many times Start ran with a usable configuration, and the last such configuration.
  int StartCount() const;
  std::optional<AttributionConfig> LastConfig() const;
  // Whether the device was forgotten (in this run or an earlier one).
  bool IsForgotten() const;
  // The receiver named by the last prompt request.
  std::string LastPromptReceiver() const;
  std::filesystem::path EventStorePath() const { return m_dataDir / "Services" / "attribution_events.jsonl"; }
  std::filesystem::path StatePath() const { return m_dataDir / "Services" / "attribution_state.json"; }
  // Waits until the thread has nothing due (tests); true when it got there in time.
  bool WaitIdle(double timeoutSeconds) { return m_worker.WaitIdle(timeoutSeconds); }
  // Simulated time: moves the thread's clock on and waits, bounded, for the answers then due (see
  // SdkWorker::AdvanceTime). Real time: nothing to do.
  bool AdvanceTime(double seconds, double timeoutSeconds) {
    return m_worker.AdvanceTime(seconds, timeoutSeconds);
  }

 private:
  void LoadState();
  void SaveStateLocked();
  bool ShouldLogLocked(AttributionLogLevel level) const;

  const AttributionServiceSettings m_settings;
  const std::filesystem::path m_dataDir;
  const SdkClock m_clock;

  mutable std::mutex m_mutex;
  bool m_enabled = true;
  bool m_forgotten = false;
  int m_startCount = 0;
  std::optional<AttributionConfig> m_config;
  std::string m_lastReceiver;

  SdkWorker m_worker;  // last: stopped first, while everything it uses is alive
};

}  // namespace engine
