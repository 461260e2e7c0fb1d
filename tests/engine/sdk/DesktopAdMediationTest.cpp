/*
 * Drives the desktop ad service the way a game would and compares the events it sends, in order,
 * with lists of short text records. The fixture's Make builds a service from settings and attaches
 * listeners that write to two records, one for events and one for revenue; Initialize has to
 * follow before a load can be filled. Answers arrive later, so tests call Load or Settle to wait
 * until the service is idle before reading the records. Drawing, taps and frame steps are called
 * directly by the test against one fixed portrait screen size.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>

#include "engine/platform/Log.h"
#include "engine/sdk/AdOverlay.h"
#include "engine/sdk/DesktopAdMediation.h"
#include "engine/sdk/SdkTestSupport.h"

namespace {

using engine::AdErrorCode;
using engine::AdOutcome;
using engine::DesktopAdMediation;
using engine::DrawItem2D;
using engine::DrawList2D;
using engine::Vec2;
using ::testing::ElementsAre;

constexpr const char* kUnit = "inter-unit";
constexpr const char* kBanner = "banner-unit";
const Vec2 kScreen{1080.0f, 1920.0f};

const AdOutcome kFill{true, AdErrorCode::Unspecified};
AdOutcome Fail(AdErrorCode code) { return AdOutcome{false, code}; }

Vec2 Centre(const engine::ScreenRect& rect) { return {rect.x + rect.width / 2, rect.y + rect.height / 2}; }

// Compares the whole text of an item, so a longer text that merely contains the wanted one does
// not count.
bool HasText(const DrawList2D& list, const std::string& text) {
  return std::any_of(list.Items().begin(), list.Items().end(), [&](const DrawItem2D& item) {
    return item.kind == DrawItem2D::Kind::Text && item.text == text;
  });
}

// One stand-in with every event it sends recorded as text, in order.
class DesktopAdMediationTest : public ::testing::Test {
 protected:
  // Can be called again within a test: the new service is built first, then the assignment
  // destroys the old one. The records keep their entries across this, so a test that compares runs
  // clears them itself. With headless true an interstitial closes after a number of frames; with
  // false it waits for its close control.
  void Make(engine::AdServiceSettings settings = sdktest::InstantAds(), bool headless = true) {
    ads = std::make_unique<DesktopAdMediation>(std::move(settings), DesktopAdMediation::Options{headless});
    engine::InterstitialEvents interstitial;
    interstitial.onLoaded = [this](const std::string& unit, const engine::AdInfo&) {
      events.Add("loaded:" + unit);
    };
    interstitial.onLoadFailed = [this](const std::string& unit, const engine::AdErrorInfo& error) {
      events.Add("loadFailed:" + unit + ":" + engine::AdErrorCodeName(error.code));
    };
    interstitial.onDisplayed = [this](const std::string& unit, const engine::AdInfo&) {
      events.Add("displayed:" + unit);
    };
    interstitial.onDisplayFailed = [this](const std::string& unit, const engine::AdErrorInfo& error,
                                          const engine::AdInfo&) {
      events.Add("displayFailed:" + unit + ":" + engine::AdErrorCodeName(error.code));
    };
    interstitial.onClicked = [this](const std::string& unit, const engine::AdInfo&) {
      events.Add("clicked:" + unit);
    };
    interstitial.onHidden = [this](const std::string& unit, const engine::AdInfo&) {
      events.Add("hidden:" + unit);
    };
    // Revenue goes to its own record, shared with the banner listener below, so it never shows up
    // in the event order that tests compare.
    interstitial.onRevenuePaid = [this](const std::string&, const engine::AdInfo& ad) { revenue.Add(ad); };
    ads->AddInterstitialListener(std::move(interstitial));
    engine::BannerEvents banner;
    banner.onLoaded = [this](const std::string& unit, const engine::AdInfo&) {
      events.Add("bannerLoaded:" + unit);
    };
    banner.onClicked = [this](const std::string& unit, const engine::AdInfo&) {
      events.Add("bannerClicked:" + unit);
    };
    banner.onRevenuePaid = [this](const std::string&, const engine::AdInfo& ad) { revenue.Add(ad); };
    ads->AddBannerListener(std::move(banner));
  }

  // A fatal assertion in a helper ends only the helper: the test is marked as failed, but its body
  // carries on.
  void Initialize() {
    ads->SetSdkKey("test-sdk-key");
    ads->InitializeSdk();
    ASSERT_TRUE(ads->WaitIdle(5.0));
    ASSERT_TRUE(ads->IsInitialized());
  }

  // Loads the unit and waits for the answer.
  void Load() {
    ads->LoadInterstitial(kUnit);
    ASSERT_TRUE(ads->WaitIdle(5.0));
  }

  void Settle() { ASSERT_TRUE(ads->WaitIdle(5.0)); }

  // The outcome of each of `count` loads, as the callbacks reported them.
  std::vector<std::string> LoadOutcomes(int count) {
    // Waiting after each load keeps the answers in request order. The result is everything
    // recorded so far, not just these loads, so events must be empty beforehand for the list to
    // match the count.
    for (int i = 0; i < count; ++i) Load();
    return events.Values();
  }

  sdktest::Recorded<std::string> events;
  sdktest::Recorded<engine::AdInfo> revenue;
  std::unique_ptr<DesktopAdMediation> ads;  // last: stopped before the records it writes to go
};

TEST_F(DesktopAdMediationTest, InitialisesOnItsOwnThreadAfterTheDelayAndOnlyWithAKey) {
  Make();
  sdktest::Recorded<std::thread::id> threads;
  ads->AddInitializedListener([&](const engine::AdSdkConfiguration& configuration) {
    threads.Add(std::this_thread::get_id());
    EXPECT_EQ(configuration.countryCode, "JP");
  });
  engine::LogRecorder log;
  // No key is set yet, so this call has to log an error and change nothing. The Initialize below
  // then shows that a refused attempt does not block a later one.
  ads->InitializeSdk();
  Settle();
  EXPECT_FALSE(ads->IsInitialized()) << "no key, no initialisation";
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "the SDK key is missing"));
  Initialize();
  // Exactly one entry means that the refused attempt did not notify the listener.
  ASSERT_EQ(threads.Size(), 1u);
  EXPECT_NE(threads.Values()[0], std::this_thread::get_id());
  EXPECT_EQ(ads->Configuration().countryCode, "JP");

  auto slow = sdktest::InstantAds();
  // An hour is far beyond the wait below, so WaitIdle has to treat a service that is only sitting
  // out its delay as idle. The test also ends promptly only if the destructor does not wait for
  // the hour to pass.
  slow.initializeDelaySeconds = 3600.0;
  DesktopAdMediation late(slow);
  late.SetSdkKey("k");
  late.InitializeSdk();
  EXPECT_TRUE(late.WaitIdle(1.0));
  EXPECT_FALSE(late.IsInitialized()) << "the configured delay is honoured";
}

TEST_F(DesktopAdMediationTest, ScriptedOutcomesComeFirstThenTheSeededGenerator) {
  auto settings = sdktest::InstantAds();
  // The script answers the first three loads. After it, a fill rate of 0 makes each load fail, and
  // a list with a single code leaves only NetworkError to pick, so loads four and five are known
  // whatever the seed.
  settings.interstitial.loadScript = {Fail(AdErrorCode::NoFill), Fail(AdErrorCode::Timeout), kFill};
  settings.interstitial.fillRate = 0.0;
  settings.interstitial.failureCodes = {AdErrorCode::NetworkError};
  Make(settings);
  Initialize();
  EXPECT_THAT(LoadOutcomes(5), ElementsAre("loadFailed:inter-unit:NoFill", "loadFailed:inter-unit:Timeout",
                                           "loaded:inter-unit", "loadFailed:inter-unit:NetworkError",
                                           "loadFailed:inter-unit:NetworkError"));
  // Failed loads count as requests too: two scripted failures, one fill and two generated failures
  // make 5.
  EXPECT_EQ(ads->LoadRequestCount(kUnit), 5);
}

TEST_F(DesktopAdMediationTest, TheSameSeedGivesTheSameOutcomes) {
  auto settings = sdktest::InstantAds();
  settings.interstitial.fillRate = 0.5;
  settings.interstitial.failureCodes = {AdErrorCode::NoFill, AdErrorCode::NetworkError, AdErrorCode::Timeout};
  Make(settings);
  Initialize();
  const std::vector<std::string> first = LoadOutcomes(40);

  // A new service starts its generator afresh but leaves the record alone. Without this the next
  // list would hold 80 entries, the first 40 of them from the earlier run.
  events.Clear();
  Make(settings);
  Initialize();
  EXPECT_EQ(LoadOutcomes(40), first);

  events.Clear();
  settings.seed += 1;
  Make(settings);
  Initialize();
  EXPECT_NE(LoadOutcomes(40), first) << "another seed, another run";
  // The run has to mix both results: 0 or 40 fills would mean that the rate of 0.5 had no effect,
  // and the seed comparisons would then say little.
  EXPECT_NE(std::count(first.begin(), first.end(), "loaded:inter-unit"), 0);
  EXPECT_NE(std::count(first.begin(), first.end(), "loaded:inter-unit"), 40);
}

TEST_F(DesktopAdMediationTest, LoadsBeforeInitialisationOrWithoutAUnitFail) {
  Make();
  ads->LoadInterstitial(kUnit);
  Settle();
  // Starting the service now must not revive the load that has already failed, which is why the
  // unit is still not ready at the end.
  Initialize();
  ads->LoadInterstitial("");
  Settle();
  // A load that cannot be served still answers with an event. The second entry has two colons in a
  // row because its unit name is empty.
  EXPECT_THAT(events.Values(), ElementsAre("loadFailed:inter-unit:Unspecified", "loadFailed::Unspecified"));
  EXPECT_FALSE(ads->IsInterstitialReady(kUnit));
}

TEST_F(DesktopAdMediationTest, ShowingDrawsAFullScreenOverlayThatTheCloseControlCloses) {
  Make(sdktest::InstantAds(), /*headless=*/false);
  Initialize();
  Load();
  ASSERT_TRUE(ads->IsInterstitialReady(kUnit));
  ads->ShowInterstitial(kUnit, "between_stages", "");
  Settle();
  EXPECT_TRUE(ads->IsInterstitialShowing());
  EXPECT_FALSE(ads->IsInterstitialReady(kUnit)) << "a shown ad is used up";

  DrawList2D list;
  ads->Draw(list, kScreen);
  ASSERT_FALSE(list.Items().empty());
  // Items are drawn in list order, so the backdrop has to come first or it would cover the rest of
  // the ad.
  const engine::ScreenRect backdrop = list.Items().front().rect;
  EXPECT_EQ(backdrop.width, kScreen.x);
  EXPECT_EQ(backdrop.height, kScreen.y);
  EXPECT_TRUE(HasText(list, "X")) << "the close control";
  EXPECT_TRUE(HasText(list, engine::kPersonalisedMarker));

  // Tap points come from the layout and not from fixed numbers, so they stay inside their controls
  // if the proportions change.
  const engine::InterstitialLayout layout = engine::InterstitialLayout::For(kScreen);
  EXPECT_TRUE(ads->HandleTap(Centre(layout.creative), kScreen));
  // 600 frames is far more than the 3 after which a headless ad closes, so an automatic close at
  // work in window mode would show up here.
  for (int frame = 0; frame < 600; ++frame) ads->AdvanceFrame();
  EXPECT_TRUE(ads->IsInterstitialShowing()) << "with a window only the close control closes it";
  EXPECT_TRUE(ads->HandleTap(Centre(layout.close), kScreen));
  Settle();
  EXPECT_FALSE(ads->IsInterstitialShowing());
  // The tap on the creative reports a click but leaves the ad open; hidden comes only with the tap
  // on the close control.
  EXPECT_THAT(events.Values(), ElementsAre("loaded:inter-unit", "displayed:inter-unit", "clicked:inter-unit",
                                           "hidden:inter-unit"));
  // One display pays once, and the click adds nothing. The placement given to ShowInterstitial has
  // to come back in this record.
  ASSERT_EQ(revenue.Size(), 1u);
  const engine::AdInfo paid = revenue.Values()[0];
  EXPECT_EQ(paid.adUnitIdentifier, kUnit);
  EXPECT_EQ(paid.networkName, "TestNetwork");
  EXPECT_EQ(paid.placement, "between_stages");
  EXPECT_EQ(paid.revenue, 0.5);
  EXPECT_FALSE(ads->HandleTap(Centre(layout.close), kScreen)) << "nothing left to take the tap";
}

TEST_F(DesktopAdMediationTest, HeadlessTheOverlayClosesByItselfAfterTheConfiguredFrames) {
  Make();  // autoCloseFrames = 3
  Initialize();
  Load();
  ads->ShowInterstitial(kUnit, "", "");
  // There is no wait after the show call, so frames have to count from that call on and not from
  // the delivery of the displayed event. Two frames leave the ad up and the third closes it.
  ads->AdvanceFrame();
  ads->AdvanceFrame();
  EXPECT_TRUE(ads->IsInterstitialShowing());
  ads->AdvanceFrame();
  EXPECT_FALSE(ads->IsInterstitialShowing());
  Settle();
  EXPECT_EQ(events.Values().back(), "hidden:inter-unit");
}

TEST_F(DesktopAdMediationTest, ShowFailuresAreReportedWithTheirCodes) {
  auto settings = sdktest::InstantAds();
  settings.interstitial.displayScript = {Fail(AdErrorCode::DisplayFailed)};
  Make(settings);
  Initialize();
  // This refusal must not use up the one entry in the display script, since the next show is the
  // one expected to get DisplayFailed. The script is then spent, and the third show succeeds.
  ads->ShowInterstitial(kUnit, "", "");  // nothing loaded
  Load();
  ads->ShowInterstitial(kUnit, "", "");  // the scripted failure
  Settle();
  Load();
  ads->ShowInterstitial(kUnit, "", "");
  // No further ad has been loaded at this point, so both "not ready" and "already showing" would
  // fit. The expected code shows that the ad on screen is checked first.
  ads->ShowInterstitial(kUnit, "", "");  // while one is up
  Settle();
  EXPECT_THAT(events.Values(),
              ElementsAre("displayFailed:inter-unit:FullscreenAdNotReady", "loaded:inter-unit",
                          "displayFailed:inter-unit:DisplayFailed", "loaded:inter-unit",
                          "displayed:inter-unit", "displayFailed:inter-unit:FullscreenAdAlreadyShowing"));
}

TEST_F(DesktopAdMediationTest, DoNotSellRemovesThePersonalisedMarkerFromEveryAd) {
  Make();
  Initialize();
  ads->CreateBanner(kBanner, engine::BannerPosition::BottomCenter);
  Load();
  ads->ShowBanner(kBanner);
  ads->ShowInterstitial(kUnit, "", "");
  // Set after both ads were asked to show, so the change has to reach ads that are already up, not
  // only later ones.
  ads->SetDoNotSell(true);
  DrawList2D list;
  ads->Draw(list, kScreen);
  EXPECT_TRUE(ads->IsDoNotSell());
  // The search text leaves out the first letter so that it matches the word with a capital or a
  // small p.
  for (const DrawItem2D& item : list.Items())
    EXPECT_EQ(item.text.find("ersonalised"), std::string::npos) << item.text;
  ads->SetDoNotSell(false);
  list.Clear();
  ads->Draw(list, kScreen);
  EXPECT_EQ(std::count_if(list.Items().begin(), list.Items().end(),
                          [](const DrawItem2D& item) { return item.text == engine::kPersonalisedMarker; }),
            2)
      << "banner and interstitial";
}

TEST_F(DesktopAdMediationTest, TheBannerIsABottomStripShownOnRequestWithItsBackground) {
  Make();
  Initialize();
  ads->CreateBanner(kBanner, engine::BannerPosition::BottomCenter);
  ads->SetBannerBackgroundColor(kBanner, engine::Color::White());
  Settle();
  // Checked before the result is used in the lines below, as a unit without a banner has no state
  // to read.
  ASSERT_TRUE(ads->Banner(kBanner));
  EXPECT_FALSE(ads->Banner(kBanner)->visible) << "created hidden";
  EXPECT_TRUE(ads->Banner(kBanner)->loaded);
  DrawList2D list;
  ads->Draw(list, kScreen);
  EXPECT_TRUE(list.Items().empty());
  EXPECT_EQ(revenue.Size(), 0u) << "no impression while hidden";

  ads->ShowBanner(kBanner);
  ads->Draw(list, kScreen);
  ASSERT_FALSE(list.Items().empty());
  // The list was empty until this draw, so its first item belongs to the banner: the background
  // strip that the rest is drawn over.
  const DrawItem2D& strip = list.Items().front();
  EXPECT_EQ(strip.color, engine::Color::White());
  EXPECT_EQ(strip.rect.x, 0.0f);
  EXPECT_EQ(strip.rect.width, kScreen.x);
  // The lower edge has to meet the bottom of the screen at 1920, and the height has to stay under
  // a fifth of it, which is 384.
  EXPECT_FLOAT_EQ(strip.rect.y + strip.rect.height, kScreen.y);
  EXPECT_LT(strip.rect.height, kScreen.y / 5);

  // Hiding and showing again brings back the same creative, so it must not count as a second
  // impression.
  ads->HideBanner(kBanner);
  ads->ShowBanner(kBanner);
  // A point 5 above the bottom edge, at y 1915, lies in the strip. The middle of the screen, at y
  // 960, does not, so that tap is left for whatever is below the ads.
  EXPECT_TRUE(ads->HandleTap({kScreen.x / 2, kScreen.y - 5}, kScreen));
  EXPECT_FALSE(ads->HandleTap({kScreen.x / 2, kScreen.y / 2}, kScreen));
  Settle();
  EXPECT_THAT(events.Values(), ElementsAre("bannerLoaded:banner-unit", "bannerClicked:banner-unit"));
  ASSERT_EQ(revenue.Size(), 1u) << "one impression per loaded creative";
  EXPECT_EQ(revenue.Values()[0].adFormat, "BANNER");
}

TEST_F(DesktopAdMediationTest, AShownBannerThatNeverLoadedDrawsNothingAndTakesNoTap) {
  auto settings = sdktest::InstantAds();
  settings.banner.fillRate = 0.0;
  Make(settings);
  Initialize();
  ads->CreateBanner(kBanner, engine::BannerPosition::BottomCenter);
  ads->SetBannerBackgroundColor(kBanner, engine::Color::White());
  ads->ShowBanner(kBanner);
  Settle();
  ASSERT_TRUE(ads->Banner(kBanner));
  // Visible follows the request and loaded follows the answer. Drawing and taking taps need both,
  // so a banner that is only visible must do neither.
  EXPECT_TRUE(ads->Banner(kBanner)->visible);
  EXPECT_FALSE(ads->Banner(kBanner)->loaded);
  DrawList2D list;
  ads->Draw(list, kScreen);
  EXPECT_TRUE(list.Items().empty()) << "no empty strip where no banner is loaded";
  EXPECT_FALSE(ads->HandleTap({kScreen.x / 2, kScreen.y - 5}, kScreen));
}

TEST_F(DesktopAdMediationTest, TheAdsAdvertiseTheConfiguredHouseAd) {
  auto settings = sdktest::InstantAds();
  // None of these texts contains "Test", so the last loop can demand that no drawn item does,
  // which catches wording that was not taken from the house ad.
  settings.houseAd = {"Squad Surge", "Merge your squad.", "PLAY NOW"};
  Make(settings, /*headless=*/false);
  Initialize();
  ads->CreateBanner(kBanner, engine::BannerPosition::BottomCenter);
  Load();
  ads->ShowBanner(kBanner);
  ads->ShowInterstitial(kUnit, "", "");
  Settle();
  DrawList2D list;
  ads->Draw(list, kScreen);
  for (const char* text : {"Squad Surge", "Merge your squad.", "PLAY NOW"}) {
    EXPECT_EQ(std::count_if(list.Items().begin(), list.Items().end(),
                            [text](const DrawItem2D& item) { return item.text == text; }),
              2)
        << text << " on the banner and the interstitial";
  }
  for (const DrawItem2D& item : list.Items()) EXPECT_EQ(item.text.find("Test"), std::string::npos) << item.text;
}

TEST_F(DesktopAdMediationTest, BannerRequestsForUnitsWithoutABannerAreWarned) {
  Make();
  engine::LogRecorder log;
  ads->ShowBanner("");
  ads->HideBanner("elsewhere");
  // An empty unit name and an unknown one get the same warning. ElementsAre also rejects extra
  // warnings, so each call has to log exactly once.
  EXPECT_THAT(log.Texts(engine::LogLevel::Warning),
              ElementsAre("[DesktopAdMediation] ShowBanner: no banner was created for this ad unit",
                          "[DesktopAdMediation] HideBanner: no banner was created for this ad unit"));
}

}  // namespace
