/*
 * Pins down when the services answer. Headless, their delays run on simulated time that moves only
 * with AdvanceFrame(); windowed, they run on real time. FrameDriver joins the services to a
 * Runtime: a frame-start pump passes on each frame's delta, a client's callback posts to the
 * main-thread dispatcher, and the posted work notes the frame it runs in. An answer raised in one
 * frame's step therefore shows up one frame later. Disk writes and outgoing requests are expected
 * to go ahead without any frame.
 */
#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/Runtime.h"
#include "engine/platform/LocalHttpServer.h"
#include "engine/platform/Log.h"
#include "engine/platform/MainThreadDispatcher.h"
#include "engine/platform/PlatformTestSupport.h"
#include "engine/sdk/DesktopServices.h"
#include "engine/sdk/SdkTestSupport.h"

namespace {

using namespace std::chrono_literals;
using Arrivals = std::map<std::string, std::uint64_t>;
constexpr double kFrame = 1.0 / 60.0;

// The shipped stand-in delays, and remote values in a local file.
engine::ServiceSettings ShippedDelays(const std::string& remoteConfigUrl) {
  engine::ServiceSettings settings;
  settings.ads = sdktest::InstantAds();
  settings.ads.initializeDelaySeconds = 0.3;
  settings.ads.interstitial.loadLatencySeconds = 0.8;
  settings.analytics = sdktest::InstantAnalytics(remoteConfigUrl);
  settings.analytics.dependencyCheckDelaySeconds = 0.1;
  settings.analytics.instanceIdDelaySeconds = 0.2;
  settings.attribution = sdktest::InstantAttribution();
  settings.attribution.promptDelaySeconds = 0.5;
  return settings;
}

// A runtime whose frame-start pump steps the services the way the app's does, and a record of the
// frame on which each answer's main-thread continuation ran.
class FrameDriver {
 public:
  FrameDriver(const engine::ServiceSettings& settings, bool headless, const std::filesystem::path& dataDir) {
    engine::MainThreadDispatcher::Shared().Drain();  // nothing an earlier test left behind
    services = std::make_unique<engine::DesktopServices>(
        settings, engine::DesktopServices::Options{headless, std::nullopt, dataDir});
    // Captures this, so the driver must stay at one address. The unscaled delta keeps a time scale
    // on the game clock from stretching the services' delays.
    runtime.AddFrameStartPump([this] { services->AdvanceFrame(runtime.Clock().unscaledDeltaTime); });
  }
  ~FrameDriver() {
    // The services go first, so their clients can post nothing more. The drain then empties the
    // queue while the members are still alive: posted work holds this, and would use a dead driver
    // if a later test drained it.
    services.reset();
    engine::MainThreadDispatcher::Shared().Drain();
  }

  // A callback for a client thread: hands `what` to the main thread, which records its frame and
  // then runs `then`.
  std::function<void()> Arrival(std::string what, std::function<void()> then = {}) {
    return [this, what = std::move(what), then = std::move(then)] {
      // Copies both captures rather than moving them, so the callback can be called again.
      engine::MainThreadDispatcher::Shared().Post([this, what, then] {
        // emplace keeps the first frame noted under a name, so a repeated answer does not
        // overwrite it.
        arrivals.emplace(what, runtime.Clock().frame);
        // An empty std::function throws when called.
        if (then) then();
      });
    };
  }

  // Runs frames of 1/60 s; a pause after each stands for a slower machine.
  void Frames(int count, std::chrono::milliseconds pause = 0ms) {
    for (int i = 0; i < count; ++i) {
      runtime.RunFrame(kFrame);
      if (pause > 0ms) std::this_thread::sleep_for(pause);
    }
  }

  engine::Runtime runtime;
  std::unique_ptr<engine::DesktopServices> services;  // made after the runtime, gone before it
  Arrivals arrivals;                                  // main thread only
};

// Asks every client for something before the first frame, as start-up does, and runs 70 frames.
Arrivals RunStartUp(std::chrono::milliseconds pause) {
  // A new folder for each run, so the second start-up finds nothing stored by the first. Declared
  // before the driver, so it also outlives the services.
  engine::test::TempDir dataDir;
  const std::filesystem::path values = dataDir.Write("remote_config.json", R"({"title": "Squad"})");
  FrameDriver driver(ShippedDelays("file://" + values.string()), true, dataDir.Path());
  engine::DesktopServices& services = *driver.services;

  services.Analytics().CheckAndFixDependencies(
      [arrive = driver.Arrival("dependency check")](engine::AnalyticsDependencyStatus) { arrive(); });
  services.Analytics().GetAnalyticsInstanceId(
      [arrive = driver.Arrival("instance id")](std::string) { arrive(); });
  // These settings give neither the defaults nor the fetch a delay, so both are answered in the
  // first frame's step and seen on frame 2.
  services.Analytics().SetDefaults({}, [arrive = driver.Arrival("defaults")](bool) { arrive(); });
  services.Analytics().Fetch(0s, [arrive = driver.Arrival("fetch")](bool) { arrive(); });
  services.Attribution().RequestTrackingAuthorization("",
                                                      [arrive = driver.Arrival("prompt")](int) { arrive(); });
  // The game asks for an interstitial once the SDK reports itself initialised.
  engine::DesktopAdMediation& ads = services.Ads();
  engine::InterstitialEvents events;
  events.onLoaded = [arrive = driver.Arrival("interstitial loaded")](const std::string&,
                                                                     const engine::AdInfo&) { arrive(); };
  ads.AddInterstitialListener(events);
  // The load is asked for in the continuation, on the main thread, and not in the client's own
  // callback. That ties its start to a frame, which the expected arrival on frame 67 relies on.
  ads.AddInitializedListener([arrive = driver.Arrival("ads initialised", [&ads] {
    ads.LoadInterstitial("inter-unit");
  })](const engine::AdSdkConfiguration&) { arrive(); });
  ads.SetSdkKey("test-sdk-key");
  ads.InitializeSdk();

  // Three frames more than the last expected arrival, on frame 67.
  driver.Frames(70, pause);
  EXPECT_EQ(services.Analytics().Info().lastFetchStatus, engine::LastFetchStatus::Success);
  return driver.arrivals;
}

// In frames of 1/60 s, 0.1 s is 6 frames, 0.2 s is 12, 0.3 s is 18 and 0.5 s is 30. Adding one for
// the drain gives the 7, 13, 19 and 31 below.
TEST(DesktopServicesHeadlessTime, AnswersArriveOnFixedFramesWhateverTheMachinesSpeed) {
  // An answer due at t arrives in the frame step whose simulated time reaches t, and its
  // continuation runs at the next frame's drain. The ad load starts in frame 19's drain, while the
  // clock still reads frame 18: 18/60 + 0.8 s = frame 66, seen at 67.
  const Arrivals expected = {
      {"defaults", 2},         {"fetch", 2},   {"dependency check", 7},    {"instance id", 13},
      {"ads initialised", 19}, {"prompt", 31}, {"interstitial loaded", 67}};
  EXPECT_EQ(RunStartUp(0ms), expected) << "frames as fast as the machine goes";
  // Seventy pauses of 3 ms add at least 0.21 s of real time, enough to move the 0.1 s answer if
  // its delay still followed the real clock.
  EXPECT_EQ(RunStartUp(3ms), expected) << "frames slowed by a pause";
}

TEST(DesktopServicesHeadlessTime, TheDependencyCheckAnswersWellWithinTheGamesTwoSecondWait) {
  // The preload gives up after 2 simulated seconds; a fast machine runs those in milliseconds.
  engine::test::TempDir dataDir;
  FrameDriver driver(ShippedDelays(""), true, dataDir.Path());
  driver.services->Analytics().CheckAndFixDependencies(
      [arrive = driver.Arrival("dependency check")](engine::AnalyticsDependencyStatus) { arrive(); });
  // 6/60 s is exactly the delay, so the answer is posted in frame 6's step, after that frame's
  // drain has run.
  driver.Frames(6);
  EXPECT_TRUE(driver.arrivals.empty()) << "0.1 s has passed only at the end of frame 6";
  driver.Frames(1);
  EXPECT_EQ(driver.arrivals, (Arrivals{{"dependency check", 7}}));
}

// An interstitial load's latency, in frames of a given length.
struct LoadCase {
  double latencySeconds;
  double frameSeconds;
  // The latency divided by the frame length, and at least 1, because even a load without latency
  // is finished by a frame step.
  int frames;
};

// Found by GoogleTest through the argument's namespace. Without it, a failing case would be shown
// as raw bytes.
void PrintTo(const LoadCase& c, std::ostream* out) {
  *out << c.latencySeconds << " s in frames of " << c.frameSeconds << " s";
}

class HeadlessAdLoad : public ::testing::TestWithParam<LoadCase> {};

TEST_P(HeadlessAdLoad, TheAdIsReadyAfterTheLatencyInFrames) {
  const LoadCase c = GetParam();
  engine::test::TempDir dataDir;
  engine::ServiceSettings settings = ShippedDelays("");
  settings.ads.initializeDelaySeconds = 0.0;
  settings.ads.interstitial.loadLatencySeconds = c.latencySeconds;
  engine::DesktopServices services(settings, {true, std::nullopt, dataDir.Path()});
  engine::DesktopAdMediation& ads = services.Ads();
  ads.SetSdkKey("test-sdk-key");
  ads.InitializeSdk();
  // One step completes the zero-delay initialisation. It is not counted in c.frames, since the
  // load is asked for afterwards and its latency runs from there.
  services.AdvanceFrame(c.frameSeconds);
  ASSERT_TRUE(ads.IsInitialized());

  ads.LoadInterstitial("inter-unit");
  // Checks frames 1 to c.frames - 1, so an ad that is ready too early fails as well. With c.frames
  // = 1 the loop does not run.
  for (int frame = 1; frame < c.frames; ++frame) {
    services.AdvanceFrame(c.frameSeconds);
    ASSERT_FALSE(ads.IsInterstitialReady("inter-unit")) << "frame " << frame;
  }
  services.AdvanceFrame(c.frameSeconds);
  EXPECT_TRUE(ads.IsInterstitialReady("inter-unit")) << "ready when the frame step returns, no waiting";
}

INSTANTIATE_TEST_SUITE_P(Cases, HeadlessAdLoad,
                         ::testing::Values(LoadCase{0.5, 1.0 / 60.0, 30}, LoadCase{0.8, 1.0 / 60.0, 48},
                                           LoadCase{0.8, 1.0 / 30.0, 24}, LoadCase{0.5, 0.1, 5},
                                           LoadCase{0.0, 1.0 / 60.0, 1}));

TEST(DesktopServicesHeadlessTime, FileWritesAndEventsDoNotWaitForFrames) {
  engine::test::TempDir dataDir;
  engine::DesktopServices services(ShippedDelays(""), {true, std::nullopt, dataDir.Path()});
  services.Analytics().LogEvent("stage_start", {});
  // Must come before TrackEvent(), which stores nothing until the client is started.
  services.Attribution().Start(engine::AttributionConfig{"testtoken"});
  services.Attribution().TrackEvent("abc123");
  // Polls in real time. No frame is stepped in this test, so a write that waited for simulated
  // time would never come.
  EXPECT_TRUE(
      sdktest::WaitFor([&] { return std::filesystem::exists(services.Analytics().EventStorePath()); }));
  EXPECT_TRUE(
      sdktest::WaitFor([&] { return std::filesystem::exists(services.Attribution().EventStorePath()); }));
}

TEST(DesktopServicesHeadlessTime, TheirWallClockIsSimulatedToo) {
  engine::test::TempDir dataDir;
  const std::filesystem::path values = dataDir.Write("remote_config.json", R"({"title": "Squad"})");
  FrameDriver driver(ShippedDelays("file://" + values.string()), true, dataDir.Path());
  // No callback is given: the outcome is read from Info() below.
  driver.services->Analytics().Fetch(0s, {});
  // The extra frames and the pauses show that neither later steps nor real time shift the recorded
  // fetch time.
  driver.Frames(3, 2ms);
  const engine::RemoteConfigInfo info = driver.services->Analytics().Info();
  ASSERT_EQ(info.lastFetchStatus, engine::LastFetchStatus::Success);
  const std::chrono::system_clock::time_point start{
      std::chrono::seconds(engine::SimulatedWallClock::kStartUnixSeconds)};
  // 1/60 s is 16.67 ms, which the cast cuts to 16. An answer in the second step would read 33.
  EXPECT_EQ(std::chrono::duration_cast<std::chrono::milliseconds>(info.fetchTime - start), 16ms)
      << "answered in the first frame step, whose clock reads 1/60 s";
}

TEST(DesktopServicesHeadlessTime, AFetchFromASilentServerHoldsNoFrameForLongAndDestructionAbandonsIt) {
  std::unique_ptr<engine::test::LocalHttpServer> server;
  try {
    server = std::make_unique<engine::test::LocalHttpServer>("", engine::test::LocalHttpServer::Mode::Silent);
  } catch (const std::exception& error) {
    // A machine that cannot open the loopback server skips the test instead of failing it.
    GTEST_SKIP() << "no loopback server: " << error.what();
  }
  engine::test::TempDir dataDir;
  engine::LogRecorder log;
  // Shared with the callback by value, so the flag stays valid even if the callback were to run
  // after the services are gone.
  auto answered = std::make_shared<std::atomic<bool>>(false);
  {
    engine::DesktopServices services(ShippedDelays(server->Url("/slow")),
                                     {true, std::nullopt, dataDir.Path()});
    services.Analytics().Fetch(0s, [answered](bool) { *answered = true; });
    // No frame has been stepped yet, so the request cannot be waiting for one.
    ASSERT_TRUE(sdktest::WaitFor([&] { return !server->Request().empty(); }))
        << "the request goes out at once";
    // Two steps, so that the count of one warning below shows the second step does not repeat it.
    for (int frame = 0; frame < 2; ++frame) services.AdvanceFrame(kFrame);  // each waits a bounded time
    EXPECT_EQ(log.Texts(engine::LogLevel::Warning).size(), 1u) << "the slow fetch is reported once";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "its answer comes at a later frame"));
  }
  EXPECT_FALSE(*answered) << "destruction abandons the transfer without its callback";
}

TEST(DesktopServicesWindowedTime, DelaysAreRealTimeAndFrameStepsDoNotHurryThem) {
  engine::test::TempDir dataDir;
  engine::ServiceSettings settings = ShippedDelays("");
  settings.analytics.dependencyCheckDelaySeconds = 0.05;
  // An hour of real time cannot pass during the test, so only a frame step wrongly moving the
  // clock could initialise the ads.
  settings.ads.initializeDelaySeconds = 3600.0;
  engine::DesktopServices services(settings, {false, std::nullopt, dataDir.Path()});
  std::atomic<bool> checked{false};
  services.Analytics().CheckAndFixDependencies(
      [&checked](engine::AnalyticsDependencyStatus) { checked = true; });
  services.Ads().SetSdkKey("test-sdk-key");
  services.Ads().InitializeSdk();
  EXPECT_TRUE(sdktest::WaitFor([&] { return checked.load(); })) << "answered with no frame at all";
  services.AdvanceFrame(7200.0);
  EXPECT_FALSE(services.Ads().IsInitialized()) << "two simulated hours do not pass an hour of real time";
}

}  // namespace
