/*
 * Checks the desktop analytics service: its dependency check, the stored instance id, the event
 * file with its sessions, and remote configuration from fetch through activation to typed reads.
 * The fixture's Make builds the service over a temporary folder, so a second Make acts as a later
 * run on the same files, and the service's clock moves only when Advance is called. Answers come
 * through callbacks, so tests wait with WaitIdle, FetchAndWait or ActivateAndWait before they read
 * results. Remote values come from a local file or a loopback server. The plain tests cover the id
 * store, the answer parser and the value type without the fixture.
 */
#include <gmock/gmock.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/LocalHttpServer.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PlatformTestSupport.h"
#include "engine/sdk/DesktopAnalytics.h"
#include "engine/sdk/InstanceIdStore.h"
#include "engine/sdk/SdkTestSupport.h"
#include "support/SpecialFiles.h"

namespace {

using engine::AnalyticsDependencyStatus;
using engine::DesktopAnalytics;
using engine::FetchFailureReason;
using engine::LastFetchStatus;
using engine::RemoteConfigAnswer;
using engine::RemoteConfigValue;
using engine::RemoteValueSource;
using namespace std::chrono_literals;
using Clock = std::chrono::system_clock;

// Expects one JSON value per line. A blank or broken line makes parse throw, which fails the test,
// so reading the file checks its format too.
std::vector<nlohmann::json> ReadLines(const std::filesystem::path& path) {
  std::vector<nlohmann::json> lines;
  std::istringstream in(engine::test::ReadFile(path));
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

// A stand-in over a temporary data folder, with a clock the test moves.
class DesktopAnalyticsTest : public ::testing::Test {
 protected:
  void Make(engine::AnalyticsServiceSettings settings = sdktest::InstantAnalytics()) {
    // The old service has to be gone before the new one is built, since both work on the same
    // folder. Plain assignment would build the new one first and let the two overlap.
    analytics.reset();
    DesktopAnalytics::Options options;
    options.dataDir = dataDir.Path();
    options.clock = [this] { return Clock::time_point(std::chrono::milliseconds(nowMs.load())); };
    analytics = std::make_unique<DesktopAnalytics>(std::move(settings), std::move(options));
  }

  void Advance(std::chrono::milliseconds step) { nowMs += step.count(); }

  // Fetches and waits (bounded) for the answer.
  bool FetchAndWait(std::chrono::seconds cacheExpiration = 0s) {
    // The flag is shared and captured by value, so a callback that comes after the wait has given
    // up still writes to live memory. It starts at -1 for no answer, then becomes 1 or 0. If no
    // answer comes, the expectation fails and the result is false. The default expiry of zero
    // keeps cached values from satisfying the fetch.
    auto answered = std::make_shared<std::atomic<int>>(-1);
    analytics->Fetch(cacheExpiration, [answered](bool succeeded) { *answered = succeeded ? 1 : 0; });
    EXPECT_TRUE(sdktest::WaitFor([&] { return *answered >= 0; }));
    return *answered == 1;
  }

  void ActivateAndWait() {
    auto done = std::make_shared<std::atomic<bool>>(false);
    analytics->Activate([done](bool) { *done = true; });
    ASSERT_TRUE(sdktest::WaitFor([&] { return done->load(); }));
  }

  engine::test::TempDir dataDir;
  // Atomic, because the service may read the clock on another thread while the test moves it.
  // Members are destroyed in reverse order, so standing before analytics, like dataDir, keeps the
  // clock and the folder alive until the service has stopped.
  std::atomic<std::int64_t> nowMs{1'700'000'000'000};
  std::unique_ptr<DesktopAnalytics> analytics;
};

TEST_F(DesktopAnalyticsTest, TheDependencyCheckReportsTheConfiguredStatusFromItsThread) {
  // The status is part of the settings, so each round needs a new service. 42 has no name of its
  // own: it has to pass through unchanged and be shown as its number.
  for (const auto& [configured, name] : std::vector<std::pair<int, std::string>>{
           {0, "Available"}, {3, "UnavailableMissing"}, {7, "UnavailableOther"}, {42, "42"}}) {
    auto settings = sdktest::InstantAnalytics();
    settings.dependencyStatus = configured;
    Make(settings);
    sdktest::Recorded<AnalyticsDependencyStatus> statuses;
    sdktest::Recorded<std::thread::id> threads;
    analytics->CheckAndFixDependencies([&](AnalyticsDependencyStatus status) {
      statuses.Add(status);
      threads.Add(std::this_thread::get_id());
    });
    ASSERT_TRUE(analytics->WaitIdle(5.0));
    ASSERT_EQ(statuses.Size(), 1u);
    EXPECT_EQ(static_cast<int>(statuses.Values()[0]), configured);
    EXPECT_EQ(engine::DependencyStatusName(statuses.Values()[0]), name);
    EXPECT_NE(threads.Values()[0], std::this_thread::get_id());
  }
}

TEST_F(DesktopAnalyticsTest, TheInstanceIdIsARandomUuidKeptInTheDataFolder) {
  Make();
  sdktest::Recorded<std::string> ids;
  analytics->GetAnalyticsInstanceId([&](std::string id) { ids.Add(id); });
  ASSERT_TRUE(analytics->WaitIdle(5.0));
  ASSERT_EQ(ids.Size(), 1u);
  const std::string first = ids.Values()[0];
  EXPECT_TRUE(engine::InstanceIdStore::IsUuid(first)) << first;
  // The version digit of a UUID in text form is at index 14, after eight digits, a hyphen, four
  // digits and another hyphen.
  EXPECT_EQ(first[14], '4') << "version 4";
  // Only the start is compared, which leaves room for a line ending after the id.
  EXPECT_THAT(engine::test::ReadFile(analytics->InstanceIdPath()), ::testing::StartsWith(first));

  Make();  // a later run over the same folder
  analytics->GetAnalyticsInstanceId([&](std::string id) { ids.Add(id); });
  ASSERT_TRUE(analytics->WaitIdle(5.0));
  EXPECT_EQ(ids.Values().at(1), first);

  // Text that is not an id counts as having none: a new id is made and a warning tells of the
  // file, where the run before took the stored one silently.
  dataDir.Write("Services/analytics_instance_id", "not an id");
  Make();
  engine::LogRecorder log;
  analytics->GetAnalyticsInstanceId([&](std::string id) { ids.Add(id); });
  ASSERT_TRUE(analytics->WaitIdle(5.0));
  EXPECT_TRUE(engine::InstanceIdStore::IsUuid(ids.Values().at(2)));
  EXPECT_NE(ids.Values().at(2), first);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "does not hold an app-instance identifier"));
  EXPECT_NE(engine::InstanceIdStore::NewUuid(), engine::InstanceIdStore::NewUuid());
}

TEST(InstanceIdStore, AnIdFileThatIsNotAUsableFileGetsANewIdWithoutBeingRead) {
  namespace fs = std::filesystem;
  engine::test::TempDir dir;
  const fs::path huge = dir.Write("huge/analytics_instance_id", engine::InstanceIdStore::NewUuid());
  // The file begins with a valid id, so only its size can be the reason to refuse it. The shift
  // gives 2,147,483,648 bytes, one more than a signed 32-bit integer can hold, hence the wide
  // type.
  fs::resize_file(huge, std::uintmax_t{2} << 30);  // sparse: never read
  const fs::path fifo = testsupport::MakeFifo(dir.Path() / "fifo" / "analytics_instance_id");
  for (const auto& [file, says] : std::vector<std::pair<fs::path, std::string>>{
           {huge, "over the 1024 byte limit"}, {fifo, "is a FIFO, not a regular file"}}) {
    SCOPED_TRACE(file.string());
    engine::LogRecorder log;
    engine::InstanceIdStore store(file);
    std::string id;
    // Opening a FIFO for reading normally blocks until something opens it for writing, and nothing
    // does here. Get therefore has to look at the kind of file before it opens it, and still
    // return an id.
    EXPECT_TRUE(testsupport::EndsWithoutWaitingOn(file, [&] { id = store.Get(); }));
    EXPECT_TRUE(engine::InstanceIdStore::IsUuid(id)) << id;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, file.string() + ": "))
        << ::testing::PrintToString(log.Lines());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, says)) << ::testing::PrintToString(log.Lines());
  }
  EXPECT_TRUE(fs::is_fifo(fifo)) << "a FIFO is never replaced";
}

TEST_F(DesktopAnalyticsTest, EventsAreJsonLinesWithSessionAndIdAndAreDroppedWhileCollectionIsOff) {
  Make();
  analytics->LogEvent("stage_clear", {{"stage", 3}, {"ratio", 0.5}, {"mode", "hard"}});
  // The switch has to act in call order with the events around it: the next event is dropped
  // although collection is on again before the file is read.
  analytics->SetAnalyticsCollectionEnabled(false);
  analytics->LogEvent("dropped_event", {});
  analytics->SetAnalyticsCollectionEnabled(true);
  analytics->LogEvent("app_open", {});
  // Created only now, so the count at the end covers just the two names below: one starts with a
  // digit and one is empty. Neither reaches the file, which is why it holds two lines.
  engine::LogRecorder log;
  analytics->LogEvent("9lives", {});
  analytics->LogEvent("", {});
  ASSERT_TRUE(analytics->WaitIdle(5.0));
  const auto lines = ReadLines(analytics->EventStorePath());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["name"], "stage_clear");
  EXPECT_EQ(lines[0]["parameters"], (nlohmann::json{{"stage", 3}, {"ratio", 0.5}, {"mode", "hard"}}));
  EXPECT_EQ(lines[1]["name"], "app_open");
  // The clock stands still in this test, and turning collection off and on again must not start a
  // new session.
  EXPECT_EQ(lines[0]["sessionId"], lines[1]["sessionId"]);
  EXPECT_TRUE(engine::InstanceIdStore::IsUuid(lines[0]["appInstanceId"].get<std::string>()));
  EXPECT_EQ(lines[0]["time"],
            engine::FormatUtcTime(Clock::time_point(std::chrono::milliseconds(nowMs.load()))));
  EXPECT_EQ(log.Texts(engine::LogLevel::Warning).size(), 2u) << "both bad names are refused";
}

TEST_F(DesktopAnalyticsTest, ASessionEndsAfterTheTimeOutWithoutEvents) {
  Make();
  analytics->SetSessionTimeout(30min);
  // The time-out runs from the previous event, not from the start of the session. The third event
  // comes 39 min 59 s after the first, yet only 29 min 59 s after the second, so it stays in the
  // session; the fourth, 30 min 1 s later, opens a new one.
  const std::vector<std::chrono::milliseconds> gaps{0ms, 10min, 29min + 59s, 30min + 1s, 1s};
  for (auto gap : gaps) {
    Advance(gap);
    analytics->LogEvent("tick", {});
  }
  // The coming gap of 2 minutes would be well inside the old limit of 30, so only the new limit
  // can split the session.
  analytics->SetSessionTimeout(1min);
  Advance(2min);
  analytics->LogEvent("tick", {});
  ASSERT_TRUE(analytics->WaitIdle(5.0));
  const auto lines = ReadLines(analytics->EventStorePath());
  ASSERT_EQ(lines.size(), 6u);
  std::vector<std::int64_t> sessions;
  for (const auto& line : lines) sessions.push_back(line["sessionId"]);
  EXPECT_EQ(sessions[0], sessions[1]);
  EXPECT_EQ(sessions[1], sessions[2]) << "just under the time-out";
  EXPECT_NE(sessions[3], sessions[2]) << "just over it";
  EXPECT_EQ(sessions[4], sessions[3]);
  EXPECT_NE(sessions[5], sessions[4]) << "a shorter time-out applies at once";
  // The gaps up to the fourth event add up to 70 minutes, or 4200 seconds, so with the fixture's
  // start time its session is number 1700004200.
  EXPECT_EQ(sessions[3], lines[3]["timestampMs"].get<std::int64_t>() / 1000)
      << "named by its first event's second";
}

TEST(RemoteConfigAnswer, BodiesAreReadAsValuesOrRefused) {
  struct Case {
    std::string body;
    RemoteConfigAnswer::Kind kind;
    std::map<std::string, std::string> values;
  };
  // Every kept value becomes text: 42 gives "42", the list is written without spaces as "[1,2]",
  // and null is left out. If "entries" is an object, its members are the values and the keys
  // beside it are ignored; any other "entries" refuses the whole answer. An empty object is a
  // valid answer without values, but an empty body is an error. The last body passes the size
  // limit because its string alone already fills it.
  const std::vector<Case> cases{
      {R"({"title": "Squad", "count": 42, "ratio": 0.25, "on": true, "list": [1, 2], "gone": null})",
       RemoteConfigAnswer::Kind::Values,
       {{"title", "Squad"}, {"count", "42"}, {"ratio", "0.25"}, {"on", "true"}, {"list", "[1,2]"}}},
      {R"({"entries": {"title": "Remote"}, "state": "UPDATE"})",
       RemoteConfigAnswer::Kind::Values,
       {{"title", "Remote"}}},
      {R"({})", RemoteConfigAnswer::Kind::Values, {}},
      {R"({"entries": 3})", RemoteConfigAnswer::Kind::Error, {}},
      {R"([1, 2])", RemoteConfigAnswer::Kind::Error, {}},
      {R"({"title": )", RemoteConfigAnswer::Kind::Error, {}},
      {"", RemoteConfigAnswer::Kind::Error, {}},
      // an answer over the network may be hostile: deep enough to overflow a recursive dump
      {R"({"x": )" + std::string(75000, '[') + std::string(75000, ']') + "}",
       RemoteConfigAnswer::Kind::Error,
       {}},
      {R"({"x": ")" + std::string(RemoteConfigAnswer::kMaxBytes, 'x') + "\"}",
       RemoteConfigAnswer::Kind::Error,
       {}},
  };
  for (const Case& c : cases) {
    const RemoteConfigAnswer answer = RemoteConfigAnswer::FromBody(c.body);
    // One of the bodies is over 150,000 characters long, so failure messages show only the start.
    const std::string shown = c.body.substr(0, 80);
    EXPECT_EQ(answer.kind, c.kind) << shown;
    EXPECT_EQ(answer.values, c.values) << shown;
    // The problem text has to be present exactly when the answer was refused, so it can be relied
    // on as the reason.
    EXPECT_EQ(answer.problem.empty(), c.kind == RemoteConfigAnswer::Kind::Values) << shown;
  }
}

TEST(RemoteConfigValue, TypedReadsConvertTheTextAndFallBackToZero) {
  struct Case {
    std::string text;
    std::int64_t asLong;
    double asDouble;
    bool asBool;
  };
  // The whole text has to be a number: " 42" and "12abc" give 0, not the digits they contain. The
  // integer and the double are read separately, so "1e3" is 0 as one and 1000 as the other, and
  // twenty nines are too big for 64 bits but round to 1e20. 4294967297 is 2^32 + 1 and would turn
  // into 1 if cut to 32 bits. Being non-zero does not make a value true: 42 reads as false.
  const std::vector<Case> cases{
      {"42", 42, 42.0, false},
      {"-7", -7, -7.0, false},
      {"+5", 5, 5.0, false},
      {"4294967297", 4294967297, 4294967297.0, false},
      {"0.25", 0, 0.25, false},
      {"1e3", 0, 1000.0, false},
      {"1", 1, 1.0, true},
      {"TRUE", 0, 0.0, true},
      {"yes", 0, 0.0, true},
      {"on", 0, 0.0, true},
      {"false", 0, 0.0, false},
      {"", 0, 0.0, false},
      {" 42", 0, 0.0, false},
      {"12abc", 0, 0.0, false},
      {"99999999999999999999", 0, 1e20, false},
      {"nan", 0, 0.0, false},
      {"0x10", 0, 0.0, false},   // hex is not a decimal number
      {"1e999", 0, 0.0, false},  // out of range
  };
  for (const Case& c : cases) {
    const RemoteConfigValue value(c.text, RemoteValueSource::Remote);
    EXPECT_EQ(value.StringValue(), c.text);
    EXPECT_EQ(value.LongValue(), c.asLong) << '"' << c.text << '"';
    EXPECT_DOUBLE_EQ(value.DoubleValue(), c.asDouble) << '"' << c.text << '"';
    EXPECT_EQ(value.BooleanValue(), c.asBool) << '"' << c.text << '"';
  }
  // A default-built value has the same Static source that GetValue reports for a key found neither
  // among the fetched values nor among the defaults.
  const RemoteConfigValue missing;
  EXPECT_EQ(missing.Source(), RemoteValueSource::Static);
  EXPECT_EQ(missing.StringValue(), "");
}

TEST_F(DesktopAnalyticsTest, FetchedValuesBecomeCurrentOnlyOnActivation) {
  const auto file = dataDir.Write("remote.json", R"({"title": "Remote", "count": 5})");
  Make(sdktest::InstantAnalytics(engine::Paths::FileUrl(file)));
  auto defaultsSet = std::make_shared<std::atomic<bool>>(false);
  analytics->SetDefaults({{"title", "Default"}, {"other", "x"}},
                         [defaultsSet](bool) { *defaultsSet = true; });
  ASSERT_TRUE(analytics->WaitIdle(5.0));
  EXPECT_TRUE(*defaultsSet);
  EXPECT_EQ(analytics->Info().lastFetchStatus, LastFetchStatus::Pending) << "no fetch yet";

  ASSERT_TRUE(FetchAndWait());
  EXPECT_EQ(analytics->Info().lastFetchStatus, LastFetchStatus::Success);
  EXPECT_EQ(analytics->Info().fetchTime, Clock::time_point(std::chrono::milliseconds(nowMs.load())));
  EXPECT_EQ(analytics->GetValue("title").StringValue(), "Default") << "not active before Activate";
  ActivateAndWait();
  EXPECT_EQ(analytics->GetValue("title").StringValue(), "Remote");
  EXPECT_EQ(analytics->GetValue("title").Source(), RemoteValueSource::Remote);
  EXPECT_EQ(analytics->GetValue("count").LongValue(), 5);
  // Activation does not drop the defaults: "other" is missing from the fetched file, so its
  // default still answers, while "absent" is in neither place.
  EXPECT_EQ(analytics->GetValue("other").Source(), RemoteValueSource::Default);
  EXPECT_EQ(analytics->GetValue("absent").Source(), RemoteValueSource::Static);
}

TEST_F(DesktopAnalyticsTest, AFetchWithinTheMinimumIntervalIsThrottledWithoutAsking) {
  const auto file = dataDir.Write("remote.json", R"({"title": "First"})");
  Make(sdktest::InstantAnalytics(engine::Paths::FileUrl(file)));
  ASSERT_TRUE(FetchAndWait());
  const auto firstRequest = Clock::time_point(std::chrono::milliseconds(nowMs.load()));
  // The file changes right after the first fetch, so "Second" can appear only if a later fetch
  // really reads it again.
  dataDir.Write("remote.json", R"({"title": "Second"})");
  Advance(59min);
  EXPECT_FALSE(FetchAndWait());
  EXPECT_EQ(analytics->Info().lastFetchStatus, LastFetchStatus::Failure);
  EXPECT_EQ(analytics->Info().lastFetchFailureReason, FetchFailureReason::Throttled);
  EXPECT_EQ(analytics->Info().throttledEndTime, firstRequest + 1h);
  // The cached values are 59 minutes old, which is within the 2 hours allowed, so this succeeds
  // although a real request would still be throttled.
  EXPECT_TRUE(FetchAndWait(2h)) << "a long enough cache expiry serves the cached values";
  // This brings the time to exactly 60 minutes after the first request, so the end of the interval
  // itself is already allowed. It also shows that neither the throttled fetch nor the one served
  // from the cache started the interval again.
  Advance(1min);
  ASSERT_TRUE(FetchAndWait());
  ActivateAndWait();
  EXPECT_EQ(analytics->GetValue("title").StringValue(), "Second");
}

TEST_F(DesktopAnalyticsTest, ServiceAnswersMapToFetchStatuses) {
  struct Case {
    std::string response;
    FetchFailureReason reason;
  };
  // Throttled comes here from the server's 429 and not from the minimum interval. The last case
  // shows that a 200 is not enough: a body that cannot be read makes the fetch fail too.
  const std::vector<Case> cases{
      {sdktest::HttpAnswer(429, "Too Many Requests", "{}"), FetchFailureReason::Throttled},
      {sdktest::HttpAnswer(500, "Internal Server Error", "{}"), FetchFailureReason::Error},
      {sdktest::HttpAnswer(200, "OK", "not json"), FetchFailureReason::Error},
  };
  for (const Case& c : cases) {
    std::unique_ptr<engine::test::LocalHttpServer> server;
    try {
      server = std::make_unique<engine::test::LocalHttpServer>(c.response);
    } catch (const std::exception& error) {
      // A machine that cannot open a loopback server says nothing about the service, so the test
      // is skipped instead of failed. The skip leaves the whole test, not just this round.
      GTEST_SKIP() << "no loopback server: " << error.what();
    }
    Make(sdktest::InstantAnalytics(server->Url("/remote_config.json")));
    engine::LogRecorder log;
    EXPECT_FALSE(FetchAndWait());
    EXPECT_EQ(analytics->Info().lastFetchStatus, LastFetchStatus::Failure);
    EXPECT_EQ(analytics->Info().lastFetchFailureReason, c.reason) << c.response;
    // Shows that the failure came from a real request to this server and not from a refusal before
    // sending.
    EXPECT_THAT(server->Request(), ::testing::StartsWith("GET /remote_config.json HTTP/1.1"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "the remote-configuration fetch failed"));
  }
}

TEST_F(DesktopAnalyticsTest, FailuresNeverLogTheUrl) {
  // Nothing listens on this port, so the connection fails without a server having to play a part.
  const int port = sdktest::ClosedLoopbackPort();
  if (port == 0) GTEST_SKIP() << "no loopback port";
  const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/project-secret-path";
  Make(sdktest::InstantAnalytics(url));
  engine::LogRecorder log;
  EXPECT_FALSE(FetchAndWait());
  EXPECT_EQ(analytics->Info().lastFetchFailureReason, FetchFailureReason::Error);
  // Without at least one warning the loop below would pass while proving nothing. The loop then
  // searches lines of every level, not only warnings.
  ASSERT_FALSE(log.Texts(engine::LogLevel::Warning).empty());
  for (const auto& line : log.Lines())
    EXPECT_EQ(line.text.find("project-secret-path"), std::string::npos) << line.text;

  Make(sdktest::InstantAnalytics(""));
  // The recorder is still the one from the first half, so it is emptied to keep the check below to
  // messages of the new service.
  log.Clear();
  EXPECT_FALSE(FetchAndWait());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no remote-configuration URL is set"));
}

TEST_F(DesktopAnalyticsTest, AFetchWhileOneIsInFlightReportsPendingAndDestructionAbandonsIt) {
  std::unique_ptr<engine::test::LocalHttpServer> server;
  try {
    server = std::make_unique<engine::test::LocalHttpServer>("", engine::test::LocalHttpServer::Mode::Silent);
  } catch (const std::exception& error) {
    GTEST_SKIP() << "no loopback server: " << error.what();
  }
  Make(sdktest::InstantAnalytics(server->Url("/slow")));
  auto firstAnswered = std::make_shared<std::atomic<bool>>(false);
  analytics->Fetch(0s, [firstAnswered](bool) { *firstAnswered = true; });
  // The request has to have reached the server first; otherwise the second fetch could run before
  // the first is really in flight.
  ASSERT_TRUE(sdktest::WaitFor([&] { return !server->Request().empty(); }));
  // The second fetch gets its own answer at once, while the first stays open and keeps the status
  // at Pending.
  EXPECT_FALSE(FetchAndWait());
  EXPECT_EQ(analytics->Info().lastFetchStatus, LastFetchStatus::Pending);
  analytics.reset();  // must not wait for the silent server
  // An abandoned fetch does not report failure either: its callback is simply not called.
  EXPECT_FALSE(*firstAnswered);
}

TEST(DesktopAnalyticsUrl, APathWithoutASchemeNamesAPackagedAsset) {
  engine::test::TempDir dataDir;
  // Only the resolved address is checked and nothing is fetched, so the asset need not exist and
  // the remote host is not contacted. The clock option is left empty, as nothing here depends on
  // time.
  DesktopAnalytics packaged(sdktest::InstantAnalytics("Config/remote_config.json"), {dataDir.Path(), {}});
  EXPECT_EQ(packaged.ResolvedRemoteConfigUrl(), engine::Paths::AssetUrl("Config/remote_config.json"));
  EXPECT_THAT(packaged.ResolvedRemoteConfigUrl(), ::testing::StartsWith("file://"));
  DesktopAnalytics remote(sdktest::InstantAnalytics("https://example.invalid/config"), {dataDir.Path(), {}});
  EXPECT_EQ(remote.ResolvedRemoteConfigUrl(), "https://example.invalid/config");
}

}  // namespace
