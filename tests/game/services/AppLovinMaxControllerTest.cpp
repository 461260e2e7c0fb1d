/*
 * Feeds scripted answers of the ad mediation client to AppLovinMaxController and checks its status
 * texts, retries, listeners and log lines. The services start first, then the adapter is added and
 * initialised. The client answers on its own thread and the adapter hears of it in a later frame,
 * so tests alternate between an action and Settle. The initialised answer leads to the first
 * interstitial load and to the creation of the banner; a failed load, a failed display or a closed
 * interstitial leads to the next load.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <thread>

#include "engine/platform/Log.h"
#include "engine/sdk/AdOverlay.h"
#include "game/services/AppLovinMaxController.h"
#include "game/services/ServicesFixture.h"

namespace {

using engine::AdErrorCode;
using engine::AdOutcome;
using engine::LogLevel;
using engine::LogRecorder;
using ::testing::Contains;
using ::testing::ElementsAre;

constexpr const char* kUnit = "inter-unit";
constexpr const char* kBanner = "banner-unit";
const AdOutcome kFill{true, AdErrorCode::Unspecified};
const AdOutcome kNoFill{false, AdErrorCode::NoFill};

// Counts each listener's calls.
struct ListenerCounts {
  int initialized = 0, displayed = 0, failedToDisplay = 0, clicked = 0, hidden = 0, revenue = 0;
  // The lambdas keep a pointer to this object, so it has to outlive the adapter's listeners. They
  // are added to the entries already there, and attaching twice would count twice.
  void Attach(AppLovinMaxController& ads) {
    ads.OnInitializedListener += [this] { ++initialized; };
    ads.OnInterstitialDisplayed += [this] { ++displayed; };
    ads.OnInterstitialFailedToDisplay += [this] { ++failedToDisplay; };
    ads.OnInterstitialAdClicked += [this] { ++clicked; };
    ads.OnInterstitialHidden += [this] { ++hidden; };
    ads.OnInterstitialRevenuePaid += [this] { ++revenue; };
  }
  int Interstitial() const { return displayed + failedToDisplay + clicked + hidden + revenue; }
};

class AppLovinMaxControllerTest : public ServicesFixture {
 protected:
  // Starts the clients and an initialised adapter whose first interstitial load has been answered.
  AppLovinMaxController& StartInitialized(const engine::ServiceSettings& settings, bool headless = true) {
    StartServices(settings, headless);
    AppLovinMaxController& ads = Add<AppLovinMaxController>("AppLovinMax");
    counts.Attach(ads);
    ads.Initialize();
    Settle();  // initialised: the first load is requested
    Settle();  // its answer
    return ads;
  }

  engine::DesktopAdMediation& Sdk() { return services->Ads(); }

  // Game seconds from now until the adapter asks for the next load (frames of 0.25 s; bounded).
  double SecondsUntilNextLoad() {
    // The count before waiting is the mark: the loop ends at the first frame that raises it. The
    // limit of 1000 frames is 250 s, well above the longest wait of 64 s, or 256 frames. Since
    // 0.25 is exact in binary, the sums carry no rounding error and tests can compare the result
    // directly.
    const int before = Sdk().LoadRequestCount(kUnit);
    const double start = runtime.Clock().time;
    for (int frame = 0; frame < 1000 && Sdk().LoadRequestCount(kUnit) == before; ++frame) Frame();
    return runtime.Clock().time - start;
  }

  ListenerCounts counts;
};

TEST_F(AppLovinMaxControllerTest, InitialisationStartsTheSdkAndPreparesBothUnitsOnTheMainThread) {
  StartServices();
  AppLovinMaxController& ads = Add<AppLovinMaxController>("AppLovinMax");
  std::thread::id listenerThread;
  ads.OnInitializedListener += [&] { listenerThread = std::this_thread::get_id(); };
  counts.Attach(ads);
  LogRecorder log;
  ads.Initialize();
  EXPECT_THAT(log.Texts(LogLevel::Info), ElementsAre("[AppLovinMaxController] Max SDK Initialize begin"));
  // After this the client's thread has done its part, but no frame has run yet: the state asked
  // from the SDK has changed, while the adapter's listeners have not been called.
  ASSERT_TRUE(Sdk().WaitIdle(5.0));
  EXPECT_TRUE(ads.IsInitialized()) << "the SDK says so";
  EXPECT_EQ(counts.initialized, 0) << "the SDK's thread never calls game listeners";
  Frame();
  EXPECT_EQ(counts.initialized, 1);
  EXPECT_EQ(listenerThread, std::this_thread::get_id());
  EXPECT_THAT(log.Texts(LogLevel::Info), Contains("[AppLovinMaxController] Max SDK Initialize done"));
  EXPECT_EQ(ads.InterstitialStatusText(), "Loading...");
  EXPECT_EQ(Sdk().LoadRequestCount(kUnit), 1);

  const auto banner = Sdk().Banner(kBanner);
  ASSERT_TRUE(banner);
  EXPECT_EQ(banner->position, engine::BannerPosition::BottomCenter);
  EXPECT_EQ(banner->background, engine::Color(1, 1, 1, 1));
  EXPECT_FALSE(banner->visible) << "created hidden";
  EXPECT_FALSE(ads.IsBannerShowing());

  Settle();
  EXPECT_EQ(ads.InterstitialStatusText(), "Loaded");
  EXPECT_TRUE(ads.IsInterstitialReady());
  EXPECT_THAT(log.Texts(LogLevel::Info), Contains("Interstitial loaded: [adUnitId]inter-unit"));
  EXPECT_THAT(log.Texts(LogLevel::Info), Contains("Banner ad loaded: [adUnitId]banner-unit"));
}

TEST_F(AppLovinMaxControllerTest, LoadFailuresBackOffUpTo64SecondsUntilALoadSucceeds) {
  auto settings = InstantSettings();
  // One entry is used up per load: ten failures, then a fill, then the timeout for the load
  // requested by hand at the end.
  settings.ads.interstitial.loadScript = std::vector<AdOutcome>(10, kNoFill);
  settings.ads.interstitial.loadScript.push_back(kFill);
  settings.ads.interstitial.loadScript.push_back(AdOutcome{false, AdErrorCode::Timeout});
  LogRecorder log;
  AppLovinMaxController& ads = StartInitialized(settings);
  // The wait is 2 to the power of the attempt, capped at 64: attempt 3 waits 8 s, attempt 6 waits
  // 64 s, and attempts 7 to 10 stay at 64 s while the count goes on.
  const double expected[] = {2, 4, 8, 16, 32, 64, 64, 64, 64, 64};
  for (int failure = 1; failure <= 10; ++failure) {
    const double delay = expected[failure - 1];
    SCOPED_TRACE(fmt::format("failure {0}", failure));
    EXPECT_EQ(ads.InterstitialRetryAttempt(), failure);
    EXPECT_EQ(ads.InterstitialStatusText(), fmt::format("Load failed: NoFill\nRetrying in {0}s...", delay));
    if (failure == 10) {
      EXPECT_EQ(ads.InterstitialStatusText(), "Load failed: NoFill\nRetrying in 64s...");
    }
    EXPECT_DOUBLE_EQ(SecondsUntilNextLoad(), delay);
    EXPECT_EQ(ads.InterstitialStatusText(), "Loading...");
    Settle();
  }
  const std::vector<std::string> info = log.Texts(LogLevel::Info);
  EXPECT_EQ(std::count(info.begin(), info.end(), "Interstitial failed to load with error code: NoFill"), 10);
  EXPECT_EQ(ads.InterstitialStatusText(), "Loaded");
  EXPECT_EQ(ads.InterstitialRetryAttempt(), 0) << "a successful load resets the count";

  // This load takes the timeout entry. Its wait is 2 s and not 64 s, because the success before it
  // set the count back to 0.
  ads.LoadInterstitial();
  Settle();
  EXPECT_EQ(ads.InterstitialStatusText(), "Load failed: Timeout\nRetrying in 2s...");
  EXPECT_DOUBLE_EQ(SecondsUntilNextLoad(), 2.0);
}

TEST_F(AppLovinMaxControllerTest, ShowingWhileNotReadyOnlySaysSo) {
  // Both rounds must end the same way: nothing is shown, no interstitial listener is called, and
  // only the text changes. In the second round a retry is still waiting when the show is asked
  // for, and its text is replaced.
  for (bool initialised : {false, true}) {
    SCOPED_TRACE(initialised ? "after a failed load" : "before initialisation");
    auto settings = InstantSettings();
    settings.ads.interstitial.loadScript = {kNoFill};
    StartServices(settings);
    AppLovinMaxController& ads = Add<AppLovinMaxController>("AppLovinMax");
    ListenerCounts local;
    local.Attach(ads);
    if (initialised) {
      ads.Initialize();
      Settle();
      Settle();
    }
    ads.ShowInterstitial();
    EXPECT_EQ(ads.InterstitialStatusText(), "Ad not ready");
    Settle();
    EXPECT_FALSE(Sdk().IsInterstitialShowing());
    EXPECT_EQ(local.Interstitial(), 0);
    engine::Destroy(ads.Owner());
    Frame();
  }
}

struct ReloadCase {
  const char* name;
  bool displayFails;
};

class AppLovinMaxControllerReload : public AppLovinMaxControllerTest,
                                    public ::testing::WithParamInterface<ReloadCase> {};

TEST_P(AppLovinMaxControllerReload, TheNextLoadStartsBeforeTheListenerRuns) {
  auto settings = InstantSettings();
  settings.ads.interstitial.loadScript = {kFill, kFill};
  if (GetParam().displayFails)
    settings.ads.interstitial.displayScript = {AdOutcome{false, AdErrorCode::DisplayFailed}};
  AppLovinMaxController& ads = StartInitialized(settings);
  ASSERT_EQ(ads.InterstitialStatusText(), "Loaded");
  // No load count can have this value, so a listener that is never called fails the check below.
  int loadsSeen = -1;
  std::string statusSeen;
  auto record = [&] {
    loadsSeen = Sdk().LoadRequestCount(kUnit);
    statusSeen = ads.InterstitialStatusText();
  };
  // The game assigns both outright, as the main game scene does.
  ads.OnInterstitialHidden = {};
  // Assigning an empty listener drops the fixture's counters for these two events as well; the
  // displayed event is still counted.
  ads.OnInterstitialFailedToDisplay = {};
  (GetParam().displayFails ? ads.OnInterstitialFailedToDisplay : ads.OnInterstitialHidden) += record;

  LogRecorder log;
  ASSERT_TRUE(ads.IsInterstitialReady());
  ads.ShowInterstitial();
  EXPECT_EQ(ads.InterstitialStatusText(), "Showing");
  Settle();
  if (!GetParam().displayFails) {
    EXPECT_EQ(ads.InterstitialStatusText(), "Showed");
    EXPECT_EQ(counts.displayed, 1);
    EXPECT_THAT(log.Texts(LogLevel::Info), Contains("Interstitial Displayed: [adUnitId]inter-unit"));
    for (int frame = 0; frame < settings.ads.autoCloseFrames; ++frame) Frame();  // headless: it closes itself
    Settle();
    EXPECT_THAT(log.Texts(LogLevel::Info), Contains("Interstitial hidden: [adUnitId]inter-unit"));
  } else {
    EXPECT_THAT(log.Texts(LogLevel::Info),
                Contains("Interstitial failed to display with error code: DisplayFailed"));
  }
  // Load 1 came from the initialisation, load 2 from the end of the ad or its failed display. A
  // reload requested after the listener would leave 1 here, and the old status text.
  EXPECT_EQ(loadsSeen, 2) << "the reload was asked for before the listener ran";
  EXPECT_EQ(statusSeen, "Loading...");
  Settle();
  EXPECT_EQ(ads.InterstitialStatusText(), "Loaded");
}

INSTANTIATE_TEST_SUITE_P(Cases, AppLovinMaxControllerReload,
                         ::testing::Values(ReloadCase{"Hidden", false}, ReloadCase{"DisplayFailed", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppLovinMaxControllerTest, DisplayAndClicksAndRevenueReachTheListenersWithTheRevenueLine) {
  LogRecorder log;
  // Without headless mode the taps below end the ad: first one on the creative, which counts as a
  // click, then one on the close button. The other order would leave no ad to click.
  AppLovinMaxController& ads = StartInitialized(InstantSettings(), /*headless=*/false);
  ads.ShowInterstitial();
  Settle();
  const engine::InterstitialLayout layout = engine::InterstitialLayout::For(services->ScreenSize());
  EXPECT_TRUE(services->HandleTap({layout.creative.x + 10, layout.creative.y + 10}));
  EXPECT_TRUE(services->HandleTap({layout.close.x + 5, layout.close.y + 5}));
  Settle();
  EXPECT_EQ(counts.displayed, 1);
  EXPECT_EQ(counts.clicked, 1);
  EXPECT_EQ(counts.hidden, 1);
  EXPECT_EQ(counts.revenue, 1);
  const auto info = log.Texts(LogLevel::Info);
  // The details follow in the very next log line, so the position is kept, and both iterators are
  // checked before they are read. Nothing follows [placement], as it is empty for this ad.
  const auto paid = std::find(info.begin(), info.end(), "Interstitial revenue paid");
  ASSERT_NE(paid, info.end());
  ASSERT_NE(paid + 1, info.end());
  EXPECT_EQ(*(paid + 1),
            "[countryCode]JP, [networkName]TestNetwork, [adUnitIdentifier]inter-unit, [placement]");
  EXPECT_THAT(info, Contains("Interstitial clicked: [adUnitId]inter-unit"));
}

TEST_F(AppLovinMaxControllerTest, TheBannerShowsOnRequestAndReportsItsRevenue) {
  LogRecorder log;
  AppLovinMaxController& ads = StartInitialized(InstantSettings());
  ads.SetBannerShowing(true);
  EXPECT_TRUE(ads.IsBannerShowing());
  EXPECT_TRUE(Sdk().Banner(kBanner)->visible);
  Settle();
  const auto info = log.Texts(LogLevel::Info);
  const auto paid = std::find(info.begin(), info.end(), "Banner ad revenue paid");
  ASSERT_NE(paid, info.end());
  ASSERT_NE(paid + 1, info.end());
  EXPECT_EQ(*(paid + 1),
            "[countryCode]JP, [networkName]TestNetwork, [adUnitIdentifier]banner-unit, [placement]");
  ads.ToggleBannerVisibility();
  EXPECT_FALSE(ads.IsBannerShowing());
  EXPECT_FALSE(Sdk().Banner(kBanner)->visible);
}

TEST_F(AppLovinMaxControllerTest, ABannerAskedForBeforeInitialisationShowsOnceCreated) {
  StartServices(InstantSettings(), true);
  AppLovinMaxController& ads = Add<AppLovinMaxController>("AppLovinMax");
  // No banner exists yet, so the adapter has to remember the request and apply it when the
  // initialised callback creates the banner.
  ads.SetBannerShowing(true);  // the first swipe came before the SDK was ready
  ads.Initialize();
  Settle();
  ASSERT_TRUE(Sdk().Banner(kBanner));
  EXPECT_TRUE(Sdk().Banner(kBanner)->visible);
  EXPECT_TRUE(ads.IsBannerShowing());
}

TEST_F(AppLovinMaxControllerTest, AnEmptyBannerUnitIsNeverCreatedButShowingStillAsksTheSdk) {
  auto settings = InstantSettings();
  settings.ads.bannerAdUnitIdAndroid = "";
  AppLovinMaxController& ads = StartInitialized(settings);
  EXPECT_EQ(ads.GetBannerAdUnitId(), "");
  EXPECT_FALSE(Sdk().Banner(""));
  // The recorder begins after the initialisation, so the warning can only come from the show
  // request. The adapter keeps its own showing flag, which turns true even though the SDK has no
  // banner.
  LogRecorder log;
  ads.SetBannerShowing(true);
  EXPECT_TRUE(ads.IsBannerShowing());
  EXPECT_THAT(log.Texts(LogLevel::Warning),
              ElementsAre("[DesktopAdMediation] ShowBanner: no banner was created for this ad unit"));
  EXPECT_EQ(ads.InterstitialStatusText(), "Loaded") << "interstitials are unaffected";
}

TEST_F(AppLovinMaxControllerTest, AnEmptyInterstitialUnitTurnsInterstitialsOff) {
  auto settings = InstantSettings();
  settings.ads.interstitialAdUnitIdAndroid = "";
  AppLovinMaxController& ads = StartInitialized(settings);
  // The two units are prepared independently: no interstitial load is requested here and the
  // status text is not set, while the banner is created as usual.
  EXPECT_EQ(Sdk().LoadRequestCount(""), 0);
  EXPECT_EQ(ads.InterstitialStatusText(), "");
  EXPECT_FALSE(ads.IsInterstitialReady());
  EXPECT_TRUE(Sdk().Banner(kBanner));
}

TEST_F(AppLovinMaxControllerTest, WithoutInitialisationNoUnitIsPrepared) {
  auto settings = InstantSettings();
  settings.ads.sdkKey = "";
  LogRecorder log;
  AppLovinMaxController& ads = StartInitialized(settings);
  EXPECT_FALSE(ads.IsInitialized());
  EXPECT_FALSE(ads.IsInterstitialReady());
  // The first load and the banner's creation hang on the initialised callback; as it does not
  // come, neither happens.
  EXPECT_EQ(Sdk().LoadRequestCount(kUnit), 0);
  EXPECT_FALSE(Sdk().Banner(kBanner));
  EXPECT_EQ(counts.initialized, 0);
  EXPECT_FALSE(log.Contains(LogLevel::Info, "Max SDK Initialize done"));
}

TEST_F(AppLovinMaxControllerTest, DoNotSellReachesTheSdkBeforeAndAfterInitialisation) {
  StartServices();
  AppLovinMaxController& ads = Add<AppLovinMaxController>("AppLovinMax");
  ads.SetDoNotSell(true);
  EXPECT_TRUE(Sdk().IsDoNotSell());
  ads.Initialize();
  Settle();
  ads.SetDoNotSell(false);
  EXPECT_FALSE(Sdk().IsDoNotSell());
}

TEST_F(AppLovinMaxControllerTest, EventsForADestroyedAdapterAreDropped) {
  StartServices();
  AppLovinMaxController& ads = Add<AppLovinMaxController>("AppLovinMax");
  counts.Attach(ads);
  ads.Initialize();
  ASSERT_TRUE(Sdk().WaitIdle(5.0));  // the initialised callback is already queued for the main thread
  LogRecorder log;
  engine::Destroy(ads.Owner());
  // Two rounds are enough for the callback and the first load it would request, as in
  // StartInitialized, so zero here means dropped and not late.
  Settle();
  Settle();
  EXPECT_EQ(counts.initialized, 0);
  EXPECT_FALSE(log.Contains(LogLevel::Info, "Max SDK Initialize done"));
  EXPECT_EQ(Sdk().LoadRequestCount(kUnit), 0);
}

}  // namespace
