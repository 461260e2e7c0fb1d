/*
 * Keeps the tracking flags and the current configuration under one mutex and turns tracked events
 * and state changes into file work for the worker thread. Each write, append or erase is posted
 * while that mutex is held, so the queue has the same order as the changes behind it. The queued
 * jobs own copies of their path and text, so they take no lock and read no member. Saved flags are
 * loaded during construction, and events are dropped until Start has stored a configuration with
 * an app token.
 */
#include "engine/sdk/DesktopAttribution.h"

#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/RegularFile.h"
#include "engine/sdk/AttributionState.h"

namespace engine {
namespace {

using nlohmann::json;

// An indent of -1 keeps the value on one line, which a JSON-lines file needs. The replace handler
// puts a substitute character in place of invalid UTF-8, where the default handler would throw out
// of TrackEvent.
std::string Dump(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

}  // namespace

DesktopAttribution::DesktopAttribution(AttributionServiceSettings settings, Options options)
    : m_settings(std::move(settings)),
      m_dataDir(options.dataDir.empty() ? Paths::PersistentDataDir() : options.dataDir),
      m_clock(options.clock ? std::move(options.clock) : SdkClock(&SystemNow)),
      m_worker("DesktopAttribution", options.time) {
  LoadState();
}

DesktopAttribution::~DesktopAttribution() = default;

// A missing file is no error and gives no warning. On every early return the members keep their
// initial values, enabled and not forgotten.
void DesktopAttribution::LoadState() {
  const FileReadResult file = ReadRegularFile(StatePath(), AttributionState::kMaxBytes);
  if (file.status == FileReadResult::Status::Missing) return;
  if (!file.Ok()) {
    Log::Warning("[DesktopAttribution] cannot read the state, {0}; tracking starts enabled", file.error);
    return;
  }
  std::string error;
  const std::optional<AttributionState> state = AttributionState::FromJson(file.bytes, error);
  if (!state) {
    Log::Warning("[DesktopAttribution] {0} is damaged ({1}); tracking starts enabled", StatePath().string(),
                 error);
    return;
  }
  // Reached only with a fully parsed state, so a damaged file cannot set one flag and leave the
  // other.
  std::lock_guard lock(m_mutex);
  m_enabled = state->enabled;
  m_forgotten = state->forgotten;
}

// The caller must hold m_mutex. The text is made here, not in the job, so each queued write holds
// the flags as they were at its own call, and the last one queued decides what the file ends with.
void DesktopAttribution::SaveStateLocked() {
  const AttributionState state{m_enabled, m_forgotten};
  m_worker.PostBackground([path = StatePath(), text = state.ToJson()] {
    std::string error;
    if (!sdkfiles::WriteWhole(path, text, error)) {
      Log::Warning("[DesktopAttribution] cannot write the state ({0}); the choice lasts for this run only",
                   error);
    }
  });
}

// The caller must hold m_mutex. Without a configuration every level passes. Suppress silences
// everything only if allowSuppressLogLevel is set too; otherwise the threshold becomes Assert, and
// messages at that level or above still come out.
bool DesktopAttribution::ShouldLogLocked(AttributionLogLevel level) const {
  if (!m_config) return true;
  AttributionLogLevel threshold = m_config->logLevel;
  if (threshold == AttributionLogLevel::Suppress && !m_config->allowSuppressLogLevel) {
    threshold = AttributionLogLevel::Assert;
  }
  return threshold != AttributionLogLevel::Suppress && level >= threshold;
}

void DesktopAttribution::Start(const AttributionConfig& config) {
  std::lock_guard lock(m_mutex);
  // Refused before anything changes: after an earlier good Start, its configuration and the count
  // stay in force.
  if (config.appToken.empty()) {
    Log::Error("[DesktopAttribution] the app token is missing: tracking is not started");
    return;
  }
  ++m_startCount;
  // Stored before the log check, so the new configuration's own level decides whether its start is
  // logged.
  m_config = config;
  if (ShouldLogLocked(AttributionLogLevel::Info)) {
    Log::Info("[DesktopAttribution] started in the {0} environment",
              AttributionEnvironmentName(config.environment));
  }
}

void DesktopAttribution::SetEnabled(bool enabled) {
  std::lock_guard lock(m_mutex);
  if (m_forgotten) return;  // a forgotten device stays untracked
  m_enabled = enabled;
  SaveStateLocked();
}

// Does not tell whether Start has run: with the initial flags this is true while TrackEvent still
// drops events for want of a configuration.
bool DesktopAttribution::IsEnabled() const {
  std::lock_guard lock(m_mutex);
  return m_enabled && !m_forgotten;
}

void DesktopAttribution::TrackEvent(std::string_view eventToken) {
  // Read before locking, so a clock passed in through the options never runs with m_mutex held.
  const auto now = m_clock();
  std::lock_guard lock(m_mutex);
  if (!m_config || !m_enabled || m_forgotten || eventToken.empty()) return;
  const json event = {{"time", FormatUtcTime(now)},
                      {"eventToken", std::string(eventToken)},
                      {"environment", AttributionEnvironmentName(m_config->environment)}};
  // The line is complete before it is queued, so a later Start with another environment does not
  // alter events already tracked.
  m_worker.PostBackground([path = EventStorePath(), line = Dump(event)] {
    if (!sdkfiles::AppendLine(path, line)) {
      Log::Warning("[DesktopAttribution] cannot append to {0}; the event is lost", path.string());
    }
  });
}

void DesktopAttribution::GdprForgetMe() {
  std::lock_guard lock(m_mutex);
  // Set under the same lock that TrackEvent takes: another thread's event is either queued ahead
  // of the erase or sees the mark and is dropped.
  m_forgotten = true;
  m_enabled = false;
  // Queued behind any event still being written, so nothing reappears after the erase.
  m_worker.PostBackground([path = EventStorePath()] {
    if (!sdkfiles::Remove(path)) Log::Warning("[DesktopAttribution] cannot remove {0}", path.string());
  });
  SaveStateLocked();
}

// The callback runs on the worker thread after the configured delay, without m_mutex held, so it
// may call this object again. An empty callback is accepted, and the receiver is still recorded.
void DesktopAttribution::RequestTrackingAuthorization(const std::string& receiver,
                                                      AuthorizationCallback done) {
  {
    std::lock_guard lock(m_mutex);
    m_lastReceiver = receiver;
  }
  m_worker.Post(
      [answer = m_settings.trackingAuthorizationAnswer, done = std::move(done)] {
        if (done) done(answer);
      },
      m_settings.promptDelaySeconds);
}

int DesktopAttribution::StartCount() const {
  std::lock_guard lock(m_mutex);
  return m_startCount;
}

// Returns a copy, so a later Start on another thread cannot change what the caller holds. Empty
// until the first usable Start.
std::optional<AttributionConfig> DesktopAttribution::LastConfig() const {
  std::lock_guard lock(m_mutex);
  return m_config;
}

bool DesktopAttribution::IsForgotten() const {
  std::lock_guard lock(m_mutex);
  return m_forgotten;
}

std::string DesktopAttribution::LastPromptReceiver() const {
  std::lock_guard lock(m_mutex);
  return m_lastReceiver;
}

}  // namespace engine
