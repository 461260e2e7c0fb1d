/*
 * Writes analytics events to a local file and serves remote configuration values. An event is
 * checked and stamped on the calling thread, then appended as one JSON line by m_worker. A
 * configuration goes from Fetch through a web transfer on the worker to FinishFetch, which stores
 * it, but GetValue sees it only after Activate. m_mutex guards the state shared between callers
 * and the worker, and the callbacks run on the worker without it.
 */
#include "engine/sdk/DesktopAnalytics.h"

#include <cctype>
#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/WebRequest.h"

namespace engine {
namespace {

using nlohmann::json;
constexpr const char* kDefaultAppName = "[DEFAULT]";
constexpr double kPollSliceSeconds = 0.02;

json ParametersJson(const std::vector<AnalyticsParameter>& parameters) {
  json object = json::object();
  for (const AnalyticsParameter& parameter : parameters) {
    // Each value keeps its own JSON type, and when a name occurs twice the later value wins.
    std::visit([&](const auto& value) { object[parameter.name] = value; }, parameter.value);
  }
  return object;
}

// The indent of -1 keeps the output on one line, as the line-based event store needs. Invalid
// UTF-8 is replaced, where the default handler would throw.
std::string Dump(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

// Going through a double keeps fractions: 0.5 becomes half a second, not zero.
std::chrono::system_clock::duration SecondsOf(double seconds) {
  return std::chrono::duration_cast<std::chrono::system_clock::duration>(
      std::chrono::duration<double>(seconds));
}

}  // namespace

// An empty data directory or clock in the options selects the persistent directory or the system
// clock.
DesktopAnalytics::DesktopAnalytics(AnalyticsServiceSettings settings, Options options)
    : m_settings(std::move(settings)),
      m_dataDir(options.dataDir.empty() ? Paths::PersistentDataDir() : options.dataDir),
      m_clock(options.clock ? std::move(options.clock) : SdkClock(&SystemNow)),
      m_instanceIds(InstanceIdPath()),
      m_worker("DesktopAnalytics", options.time) {}

DesktopAnalytics::~DesktopAnalytics() = default;

DesktopAnalytics::TimePoint DesktopAnalytics::Now() const { return m_clock(); }

// --- Platform -----------------------------------------------------------------------------------

void DesktopAnalytics::CheckAndFixDependencies(DependencyCallback done) {
  const auto status = static_cast<AnalyticsDependencyStatus>(m_settings.dependencyStatus);
  m_worker.Post(
      [done = std::move(done), status] {
        if (done) done(status);
      },
      m_settings.dependencyCheckDelaySeconds);
}

AnalyticsApp DesktopAnalytics::DefaultApp() const { return AnalyticsApp{kDefaultAppName}; }

// --- Analytics ----------------------------------------------------------------------------------

void DesktopAnalytics::SetAnalyticsCollectionEnabled(bool enabled) {
  std::lock_guard lock(m_mutex);
  m_collectionEnabled = enabled;
}

bool DesktopAnalytics::IsCollectionEnabled() const {
  std::lock_guard lock(m_mutex);
  return m_collectionEnabled;
}

void DesktopAnalytics::SetSessionTimeout(std::chrono::milliseconds timeout) {
  std::lock_guard lock(m_mutex);
  m_session.SetTimeout(timeout);
}

std::chrono::milliseconds DesktopAnalytics::SessionTimeout() const {
  std::lock_guard lock(m_mutex);
  return m_session.Timeout();
}

// The id is read inside the job. AppendEvent reads it on the worker as well, so m_instanceIds is
// used from one thread without m_mutex.
void DesktopAnalytics::GetAnalyticsInstanceId(InstanceIdCallback done) {
  m_worker.Post(
      [this, done = std::move(done)] {
        if (done) done(m_instanceIds.Get());
      },
      m_settings.instanceIdDelaySeconds);
}

// Accepts 1 to 40 characters, a letter first, then letters, digits and underscores: "level_1"
// passes, "1level" and "level-1" do not. The casts are needed because the character tests are
// undefined for negative values.
bool DesktopAnalytics::IsValidEventName(std::string_view name) {
  if (name.empty() || name.size() > 40 || !std::isalpha(static_cast<unsigned char>(name.front())))
    return false;
  for (char c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  }
  return true;
}

void DesktopAnalytics::LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) {
  if (!IsValidEventName(name)) {
    Log::Warning("[DesktopAnalytics] \"{0}\" is not a valid event name; the event is dropped", name);
    return;
  }
  // Taken here and not in the job, so the record carries the time of the call however late it is
  // written.
  const TimePoint now = Now();
  std::int64_t sessionId = 0;
  {
    std::lock_guard lock(m_mutex);
    // Leaves before SessionFor, so events dropped while collection is off do not touch the
    // session.
    if (!m_collectionEnabled) return;
    sessionId = m_session.SessionFor(now);
  }
  json event = {{"name", std::string(name)}, {"parameters", ParametersJson(parameters)}};
  m_worker.PostBackground([this, line = Dump(event), now, sessionId] { AppendEvent(line, now, sessionId); });
}

void DesktopAnalytics::AppendEvent(std::string line, TimePoint time, std::int64_t sessionId) {
  // The text was made by Dump from an object, so it parses back into one that can take the extra
  // fields.
  json event = json::parse(line, nullptr, false);
  event["time"] = FormatUtcTime(time);
  event["timestampMs"] =
      std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
  event["sessionId"] = sessionId;
  event["appInstanceId"] = m_instanceIds.Get();
  if (!sdkfiles::AppendLine(EventStorePath(), Dump(event))) {
    Log::Warning("[DesktopAnalytics] cannot append to {0}; the event is lost", EventStorePath().string());
  }
}

// --- Remote configuration -------------------------------------------------------------------------

void DesktopAnalytics::SetDefaults(std::map<std::string, std::string> defaults, CompletionCallback done) {
  {
    std::lock_guard lock(m_mutex);
    // Replaces the whole set: keys missing from the new map lose their old default. The answer is
    // posted afterwards, so its callback already sees the new values.
    m_defaults = std::move(defaults);
  }
  m_worker.Post([done = std::move(done)] {
    if (done) done(true);
  });
}

// A value containing "://" is used as it stands, and a bare "config.json" goes through
// Paths::AssetUrl. An empty one is passed on, and StartTransfer turns it into a failed answer.
std::string DesktopAnalytics::ResolvedRemoteConfigUrl() const {
  const std::string& configured = m_settings.remoteConfigUrl;
  if (configured.empty() || configured.find("://") != std::string::npos) return configured;
  return Paths::AssetUrl(configured);
}

void DesktopAnalytics::Fetch(std::chrono::seconds cacheExpiration, CompletionCallback done) {
  const TimePoint now = Now();
  std::lock_guard lock(m_mutex);
  // Answers through the worker, so done is not called while Fetch holds the lock. It moves done
  // away, hence each use returns at once.
  const auto answer = [this, &done](bool succeeded) {
    m_worker.Post([done = std::move(done), succeeded] {
      if (done) done(succeeded);
    });
  };
  if (m_fetchInFlight) {
    m_info.lastFetchStatus = LastFetchStatus::Pending;
    return answer(false);
  }
  // An expiration of zero skips the cache. With a success at second 100 and an expiration of 60, a
  // fetch at 150 is answered true without a transfer, while one at 160 goes on to the throttle
  // check.
  if (cacheExpiration.count() > 0 && m_hasSucceeded && now - m_lastSuccessfulFetch < cacheExpiration) {
    return answer(true);
  }
  if (now < m_info.throttledEndTime) {
    m_info.lastFetchStatus = LastFetchStatus::Failure;
    m_info.lastFetchFailureReason = FetchFailureReason::Throttled;
    return answer(false);
  }
  // The two flags end at different times: m_transferRunning when the web answer is in,
  // m_fetchInFlight only when FinishFetch has stored it.
  m_fetchInFlight = true;
  m_transferRunning = true;
  m_transferSlowLogged = false;
  m_info.lastFetchStatus = LastFetchStatus::Pending;
  // Counted from the start of the request, whether or not it succeeds: with an interval of 10 s, a
  // fetch begun at second 100 blocks new ones before 110.
  m_info.throttledEndTime = now + SecondsOf(m_settings.minimumFetchIntervalSeconds);
  // Background work: the request goes out at once, also between the frames of a headless run.
  m_worker.PostBackground(
      [this, url = ResolvedRemoteConfigUrl(), done = std::move(done)] { StartTransfer(url, done); });
}

bool DesktopAnalytics::AdvanceTime(double seconds, double timeoutSeconds) {
  // Waits before the clock moves, so that an answer arriving in time is already queued and can
  // fall due in this step.
  if (m_worker.Mode() == SdkWorker::TimeMode::Simulated) AwaitTransfer(kFrameTransferWaitSeconds);
  return m_worker.AdvanceTime(seconds, timeoutSeconds);
}

void DesktopAnalytics::AwaitTransfer(double timeoutSeconds) {
  std::unique_lock lock(m_mutex);
  // The wait releases the lock, which ConcludeTransfer needs to clear the flag. With no transfer
  // running it returns at once.
  if (m_transferEnded.wait_for(lock, std::chrono::duration<double>(timeoutSeconds),
                               [this] { return !m_transferRunning; })) {
    return;
  }
  // Fetch clears this mark, so the warning comes once per fetch and not every frame.
  if (m_transferSlowLogged) return;
  m_transferSlowLogged = true;
  Log::Warning(
      "[DesktopAnalytics] the remote-configuration fetch takes longer than {0} s; its answer comes at "
      "a later frame",
      timeoutSeconds);
}

void DesktopAnalytics::StartTransfer(const std::string& url, CompletionCallback done) {
  if (url.empty()) {
    RemoteConfigAnswer answer;
    answer.problem = "no remote-configuration URL is set";
    return ConcludeTransfer(std::move(answer), std::move(done));
  }
  // Created by the first transfer and kept for later ones. It is used only in worker jobs, so it
  // needs no lock.
  if (!m_web) {
    m_web = std::make_unique<WebRequestClient>();
    m_web->SetMaxBodyBytes(RemoteConfigAnswer::kMaxBytes);
  }
  m_web->SetTimeoutSeconds(m_settings.fetchTimeoutSeconds);
  m_web->Get(url, [this, url, done](const WebRequest& request) {
    ConcludeTransfer(RemoteConfigAnswer::FromRequest(request, url), done);
  });
  PollTransfers();
}

void DesktopAnalytics::PollTransfers() {
  // Short slices keep the thread free for events and other answers while a fetch waits.
  m_web->WaitAll(kPollSliceSeconds);
  // Queues itself again until nothing is pending; once the worker is stopping it gives up, so an
  // open transfer does not keep it going.
  if (m_web->PendingCount() > 0 && !m_worker.IsStopping()) {
    m_worker.PostBackground([this] { PollTransfers(); });
  }
}

void DesktopAnalytics::ConcludeTransfer(RemoteConfigAnswer answer, CompletionCallback done) {
  // Queued before the flag drops, so a frame step that saw the transfer end releases its answer.
  m_worker.Post([this, answer = std::move(answer), done = std::move(done)] { FinishFetch(answer, done); });
  {
    std::lock_guard lock(m_mutex);
    m_transferRunning = false;
  }
  m_transferEnded.notify_all();
}

void DesktopAnalytics::FinishFetch(RemoteConfigAnswer answer, const CompletionCallback& done) {
  const bool succeeded = answer.kind == RemoteConfigAnswer::Kind::Values;
  {
    std::lock_guard lock(m_mutex);
    m_fetchInFlight = false;
    switch (answer.kind) {
      case RemoteConfigAnswer::Kind::Values:
        m_fetched = std::move(answer.values);
        // Kept apart from m_active, so running code does not see values change before it calls
        // Activate.
        m_hasUnactivatedFetch = true;
        m_hasSucceeded = true;
        m_lastSuccessfulFetch = Now();
        m_info.lastFetchStatus = LastFetchStatus::Success;
        m_info.lastFetchFailureReason = FetchFailureReason::Invalid;
        m_info.fetchTime = m_lastSuccessfulFetch;
        break;
      // Neither failure touches m_fetched or the time of the last success, so earlier values can
      // still be activated and the cache check still counts from them.
      case RemoteConfigAnswer::Kind::Throttled:
        m_info.lastFetchStatus = LastFetchStatus::Failure;
        m_info.lastFetchFailureReason = FetchFailureReason::Throttled;
        break;
      case RemoteConfigAnswer::Kind::Error:
        m_info.lastFetchStatus = LastFetchStatus::Failure;
        m_info.lastFetchFailureReason = FetchFailureReason::Error;
        break;
    }
  }
  if (!succeeded)
    Log::Warning("[DesktopAnalytics] the remote-configuration fetch failed: {0}", answer.problem);
  // Called after the lock is released, so done may call Info or GetValue.
  if (done) done(succeeded);
}

RemoteConfigInfo DesktopAnalytics::Info() const {
  std::lock_guard lock(m_mutex);
  return m_info;
}

// Runs as a job, behind answers already due. Reports true only when a fetch has succeeded since
// the last activation, so a second call in a row gives false.
void DesktopAnalytics::Activate(CompletionCallback done) {
  m_worker.Post([this, done = std::move(done)] {
    bool activated = false;
    {
      std::lock_guard lock(m_mutex);
      if (m_hasUnactivatedFetch) {
        m_active = m_fetched;
        m_hasUnactivatedFetch = false;
        activated = true;
      }
    }
    if (done) done(activated);
  });
}

// Activated remote values win over defaults; a key found in neither gives a default-constructed
// value.
RemoteConfigValue DesktopAnalytics::GetValue(std::string_view key) const {
  std::lock_guard lock(m_mutex);
  const std::string name(key);
  if (auto found = m_active.find(name); found != m_active.end())
    return {found->second, RemoteValueSource::Remote};
  if (auto found = m_defaults.find(name); found != m_defaults.end())
    return {found->second, RemoteValueSource::Default};
  return {};
}

}  // namespace engine
