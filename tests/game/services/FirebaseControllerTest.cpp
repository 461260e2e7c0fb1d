/*
 * Drives FirebaseController against the desktop analytics client, from the dependency check
 * through event logging to remote config fetches from a file URL, a loopback server or a refused
 * port. StartWithUrl makes the client and the controller, InitializeFully brings the controller to
 * its ready state, and the tests then judge it by log lines, the stored event file and the typed
 * getters. An answer finished on the client's side reaches the controller when a frame runs, so
 * waiting for the client and running a frame are separate steps whose order matters.
 */
#include <gmock/gmock.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/platform/LocalHttpServer.h"
#include "engine/platform/Log.h"
#include "engine/sdk/InstanceIdStore.h"
#include "game/services/FirebaseController.h"
#include "game/services/ServicesFixture.h"

namespace {

using engine::AnalyticsDependencyStatus;
using engine::LogLevel;
using engine::LogRecorder;
using ::testing::Contains;
using ::testing::StartsWith;

// One value for each conversion the getters are checked on. The number under "big" is 2^32 + 1, so
// it fits a 64-bit read but not a 32-bit one, and "word" is text that is neither a number nor a
// truth value.
constexpr const char* kRemoteValues =
    R"({"title": "Squad", "count": 42, "big": 4294967297, "ratio": 0.25, "on": true, "onText": "yes", "word": "abc"})";
constexpr const char* kFetchStart = "[FirebaseRemoteConfig] フェッチを開始します";
// Only the start of the line: the fetch time and a closing ")." follow it, so an exact match has
// to append them.
constexpr const char* kLoaded =
    "[FirebaseRemoteConfig] リモートデータがロードされ、準備ができています (last fetch time ";
constexpr const char* kUnknownFailure = "[FirebaseRemoteConfig] 不明な理由でフェッチに失敗しました";

// Counts lines, as the store holds one event per line. A last line without a newline still counts,
// and empty content gives 0.
std::size_t StoredEvents(const std::filesystem::path& path) {
  std::istringstream in(engine::test::ReadFile(path));
  std::size_t count = 0;
  for (std::string line; std::getline(in, line);) ++count;
  return count;
}

class FirebaseControllerTest : public ServicesFixture {
 protected:
  // The settings go in through StartServices before the controller is added, so the component
  // never exists without its client here. The reference stays valid until the controller's owner
  // is destroyed. A dependencyStatus of 0 makes the check succeed; 3 is reported as
  // UnavailableMissing.
  FirebaseController& StartWithUrl(const std::string& url, int dependencyStatus = 0) {
    auto settings = InstantSettings();
    settings.analytics.remoteConfigUrl = url;
    settings.analytics.dependencyStatus = dependencyStatus;
    StartServices(settings);
    return Add<FirebaseController>("Firebase");
  }

  // Initialises and lets every answer arrive.
  void InitializeFully(FirebaseController& firebase, bool collection = true) {
    // Two rounds are needed: the first delivers the dependency result, which ends with analytics
    // ready, and the second delivers the setting of the defaults, without which IsInitialized
    // stays false.
    runtime.AppTasks().Start(firebase.Initialize(collection));
    Settle();
    Settle();
    ASSERT_TRUE(firebase.IsInitialized());
  }

  // Fetches and runs frames until the fetch's task ended and, on success, activation was logged.
  bool FetchAndRun(FirebaseController& firebase, LogRecorder& log) {
    // The log must hold no lines of an earlier fetch, because an old loaded line or warning would
    // satisfy the condition at once. Returns false if the time limit of RunUntil passes first.
    engine::TaskHandle fetch = runtime.AppTasks().Start(firebase.FetchRemoteConfig());
    return RunUntil([&] {
      const bool activated = log.Contains(LogLevel::Info, kLoaded);
      // A pending fetch is reported at Info level, so looking at warnings alone would miss it and
      // the wait would run into its time limit.
      const bool failed = !log.Texts(LogLevel::Warning).empty() || log.Contains(LogLevel::Info, "保留中");
      // The end of the task is not enough, since the activation line may come in a later frame;
      // the line alone is not enough either, since the task could still be running.
      return fetch.IsDone() && (activated || failed);
    });
  }

  // Reads through the current services, so it must not be called once they have been reset.
  engine::DesktopAnalytics& Sdk() { return services->Analytics(); }
};

TEST_F(FirebaseControllerTest, InitialisationRunsOnTheMainThreadAndTheIdentifierArrivesLater) {
  FirebaseController& firebase = StartWithUrl("");
  EXPECT_EQ(firebase.DependencyStatus(), AnalyticsDependencyStatus::UnavailableDisabled)
      << "before the check";
  LogRecorder log;
  engine::TaskHandle task = runtime.AppTasks().Start(firebase.Initialize(true));
  EXPECT_TRUE(task.IsRunning());
  // Lets the client finish without running a frame, which separates "answer ready" from "answer
  // delivered". Settle would do both and hide the difference.
  ASSERT_TRUE(Sdk().WaitIdle(5.0));
  EXPECT_EQ(firebase.DependencyStatus(), AnalyticsDependencyStatus::UnavailableDisabled)
      << "the answer waits for the main thread";
  Frame();
  EXPECT_EQ(firebase.DependencyStatus(), AnalyticsDependencyStatus::Available);
  EXPECT_TRUE(firebase.IsFirebaseEnable());
  EXPECT_THAT(log.Texts(LogLevel::Info),
              Contains("[FirebaseController] Firebaseの依存関係解決に成功:Available"));
  EXPECT_TRUE(task.IsDone()) << "the task ends with the continuation's frame";
  EXPECT_TRUE(firebase.IsInitializeAnalytics());
  EXPECT_FALSE(firebase.IsInitializeRemoteConfig());
  EXPECT_FALSE(firebase.IsInitialized()) << "not until the empty defaults are set";
  EXPECT_FALSE(firebase.AnalyticsInstanceId()) << "the settings window may see it unset";
  EXPECT_TRUE(Sdk().IsCollectionEnabled());
  EXPECT_EQ(Sdk().SessionTimeout(), std::chrono::minutes(30));

  // The second round brings the defaults and the instance id, both still unset after the first
  // frame.
  Settle();
  EXPECT_TRUE(firebase.IsInitialized());
  ASSERT_TRUE(firebase.AnalyticsInstanceId());
  EXPECT_TRUE(engine::InstanceIdStore::IsUuid(*firebase.AnalyticsInstanceId()));
  EXPECT_THAT(engine::test::ReadFile(Sdk().InstanceIdPath()), StartsWith(*firebase.AnalyticsInstanceId()));
}

TEST_F(FirebaseControllerTest, OutLogIsInertBeforeTheCheckAndAfterAFailedOne) {
  // Both passes use a client whose check is set to fail; only the second one runs the check, so
  // the first covers a controller that was never initialised.
  for (bool checked : {false, true}) {
    SCOPED_TRACE(checked ? "after a failed check" : "before the check");
    FirebaseController& firebase = StartWithUrl("", /*dependencyStatus=*/3);
    LogRecorder log;
    if (checked) {
      runtime.AppTasks().Start(firebase.Initialize(true));
      Settle();
      Settle();
      EXPECT_EQ(firebase.DependencyStatus(), AnalyticsDependencyStatus::UnavailableMissing);
      EXPECT_THAT(log.Texts(LogLevel::Info),
                  Contains("[FirebaseController] Firebaseの依存関係解決に失敗:UnavailableMissing"));
      EXPECT_FALSE(firebase.IsInitializeAnalytics());
      EXPECT_FALSE(firebase.IsInitialized());
      EXPECT_FALSE(firebase.AnalyticsInstanceId());
      // Drops the lines of the failed check, so the count below covers the OutLog calls alone.
      log.Clear();
    }
    firebase.OutLog("stage_start");
    firebase.OutLog("stage_clear", "stage", 3);
    firebase.OutLog("shop", {{"item", "gun"}, {"price", 100}});
    Settle();
    EXPECT_EQ(log.Count(), 0u);
    // No event file may appear at all, which is stricter than finding it empty.
    EXPECT_FALSE(std::filesystem::exists(Sdk().EventStorePath()));
    engine::Destroy(firebase.Owner());
    Frame();
  }
}

TEST_F(FirebaseControllerTest, EventsAreLoggedAndStoredWhileCollectionIsOn) {
  for (bool collection : {true, false}) {
    SCOPED_TRACE(collection ? "collection on" : "collection off");
    FirebaseController& firebase = StartWithUrl("");
    InitializeFully(firebase, collection);
    LogRecorder log;
    firebase.OutLog("stage_start");
    firebase.OutLog("stage_clear", "stage", 3);
    firebase.OutLog("shop", {{"item", "gun"}, {"price", 100}});
    // Events are stored in the background, so the file is read only after the client is idle. The
    // log lines need no frame.
    ASSERT_TRUE(Sdk().WaitIdle(5.0));
    EXPECT_THAT(log.Texts(LogLevel::Info),
                ::testing::ElementsAre("[FirebaseAnalytics] OutLog:stage_start",
                                       "[FirebaseAnalytics] OutLog:stage_clear:stage:3",
                                       "[FirebaseAnalytics] OutLog:shop:[item=gun, price=100]"));
    // Collection decides only about storing: the three log lines above appear in both passes,
    // while the file holds 3 events or none.
    EXPECT_EQ(StoredEvents(Sdk().EventStorePath()), collection ? 3u : 0u);
    firebase.SetAnalyticsCollectionEnable(true);
    EXPECT_TRUE(Sdk().IsCollectionEnabled());
    engine::Destroy(firebase.Owner());
    Frame();
    // Both passes share one data folder. Left in place, the three events of the first pass would
    // be counted in the second, which expects 0.
    std::filesystem::remove(Sdk().EventStorePath());
  }
}

TEST_F(FirebaseControllerTest, AFileUrlFetchIsActivatedAndReadByType) {
  const auto file = dataDir.Write("remote_config.json", kRemoteValues);
  FirebaseController& firebase = StartWithUrl(engine::Paths::FileUrl(file));
  InitializeFully(firebase);
  EXPECT_EQ(firebase.GetRemoteConfigString("title"), "") << "nothing fetched yet";
  LogRecorder log;
  ASSERT_TRUE(FetchAndRun(firebase, log));
  EXPECT_EQ(log.Texts(LogLevel::Info).front(), kFetchStart);
  // The expected time comes from the client's own fetch record, so the check does not depend on
  // the clock.
  EXPECT_THAT(log.Texts(LogLevel::Info),
              Contains(std::string(kLoaded) + engine::FormatUtcTime(Sdk().Info().fetchTime) + ")."));
  EXPECT_EQ(firebase.GetRemoteConfigString("title"), "Squad");
  EXPECT_EQ(firebase.GetRemoteConfigLong("count"), 42);
  EXPECT_EQ(firebase.GetRemoteConfigLong("big"), 4294967297);
  // 4294967297 is 2^32 + 1, so dropping everything above the low 32 bits leaves 1.
  EXPECT_EQ(firebase.GetRemoteConfigInt("big"), 1) << "the low 32 bits";
  EXPECT_DOUBLE_EQ(firebase.GetRemoteConfigDouble("ratio"), 0.25);
  EXPECT_FLOAT_EQ(firebase.GetRemoteConfigFloat("ratio"), 0.25f);
  EXPECT_TRUE(firebase.GetRemoteConfigBool("on"));
  // A text such as "yes" reads as true, while text that is no number reads as 0, the same result
  // as for an absent key.
  EXPECT_TRUE(firebase.GetRemoteConfigBool("onText"));
  EXPECT_EQ(firebase.GetRemoteConfigLong("word"), 0);
  EXPECT_EQ(firebase.GetRemoteConfigString("absent"), "");
  EXPECT_EQ(firebase.GetRemoteConfigLong("absent"), 0);
  EXPECT_EQ(firebase.GetRemoteConfigDouble("absent"), 0.0);
  EXPECT_FALSE(firebase.GetRemoteConfigBool("absent"));
}

TEST_F(FirebaseControllerTest, ASecondFetchWithinTheIntervalIsThrottled) {
  const auto file = dataDir.Write("remote_config.json", kRemoteValues);
  FirebaseController& firebase = StartWithUrl(engine::Paths::FileUrl(file));
  InitializeFully(firebase);
  LogRecorder log;
  ASSERT_TRUE(FetchAndRun(firebase, log));
  // Without this the loaded line of the first fetch would make the second FetchAndRun take it for
  // a success.
  log.Clear();
  ASSERT_TRUE(FetchAndRun(firebase, log));
  EXPECT_THAT(log.Texts(LogLevel::Warning),
              ::testing::ElementsAre("[FirebaseRemoteConfig] フェッチがThrotteled状態 :" +
                                     engine::FormatUtcTime(Sdk().Info().throttledEndTime)));
  EXPECT_EQ(firebase.GetRemoteConfigString("title"), "Squad") << "throttling changes nothing else";
}

TEST_F(FirebaseControllerTest, AFetchFromALoopbackServerIsActivated) {
  // Declared outside the try block so that the server outlives it and is still there to answer the
  // fetch.
  std::unique_ptr<engine::test::LocalHttpServer> server;
  try {
    server = std::make_unique<engine::test::LocalHttpServer>(sdktest::HttpAnswer(200, "OK", kRemoteValues));
  } catch (const std::exception& error) {
    GTEST_SKIP() << "cannot start a loopback HTTP server: " << error.what();
  }
  FirebaseController& firebase = StartWithUrl(server->Url("/remote_config.json"));
  InitializeFully(firebase);
  LogRecorder log;
  ASSERT_TRUE(FetchAndRun(firebase, log));
  EXPECT_THAT(server->Request(), StartsWith("GET /remote_config.json HTTP/1.1"));
  EXPECT_TRUE(log.Contains(LogLevel::Info, kLoaded));
  EXPECT_EQ(firebase.GetRemoteConfigString("title"), "Squad");
}

TEST_F(FirebaseControllerTest, AnUnreachableServiceIsAFailureWarning) {
  // A port of 0 means none could be found, and the test is skipped instead of failing on the
  // machine's network set-up.
  const int port = sdktest::ClosedLoopbackPort();
  if (port == 0) GTEST_SKIP() << "no loopback port to refuse connections";
  FirebaseController& firebase =
      StartWithUrl("http://127.0.0.1:" + std::to_string(port) + "/remote_config.json");
  InitializeFully(firebase);
  LogRecorder log;
  ASSERT_TRUE(FetchAndRun(firebase, log));
  EXPECT_THAT(log.Texts(LogLevel::Warning), Contains(kUnknownFailure));
  EXPECT_FALSE(log.Contains(LogLevel::Info, kLoaded));
  EXPECT_EQ(firebase.GetRemoteConfigString("title"), "");
}

TEST_F(FirebaseControllerTest, AFetchWhileOneIsInFlightIsPending) {
  std::unique_ptr<engine::test::LocalHttpServer> server;
  try {
    server = std::make_unique<engine::test::LocalHttpServer>("", engine::test::LocalHttpServer::Mode::Silent);
  } catch (const std::exception& error) {
    GTEST_SKIP() << "cannot start a loopback HTTP server: " << error.what();
  }
  FirebaseController& firebase = StartWithUrl(server->Url("/remote_config.json"));
  InitializeFully(firebase);
  engine::TaskHandle first = runtime.AppTasks().Start(firebase.FetchRemoteConfig());
  // Waits until the request has reached the server, so the first fetch is certainly in flight when
  // the second one starts.
  ASSERT_TRUE(sdktest::WaitFor([&] { return !server->Request().empty(); }));
  LogRecorder log;
  ASSERT_TRUE(FetchAndRun(firebase, log));
  EXPECT_THAT(log.Texts(LogLevel::Info), Contains("[FirebaseRemoteConfig] フェッチは保留中です"));
  EXPECT_FALSE(first.IsDone()) << "the first fetch is still waiting for the silent server";
  services.reset();  // abandons the first fetch without waiting for the server
}

}  // namespace
