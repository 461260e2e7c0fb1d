/*
 * Checks how DesktopServices ties its clients to the rest of the engine: it binds them in
 * ServiceClients for as long as it lives, draws a shown interstitial through its overlay source
 * and takes touches from an attached TouchInput. The tests first bring an interstitial on screen
 * with zero-delay settings, then send frame steps or touches. A finger call takes effect at the
 * following BeginFrame(), so each is paired with one.
 */
#include <gmock/gmock.h>

#include "engine/input/TouchInput.h"
#include "engine/platform/PlatformTestSupport.h"
#include "engine/sdk/AdOverlay.h"
#include "engine/sdk/DesktopServices.h"
#include "engine/sdk/SdkTestSupport.h"
#include "engine/sdk/ServiceClients.h"

namespace {

engine::ServiceSettings InstantSettings() {
  engine::ServiceSettings settings;
  settings.ads = sdktest::InstantAds();
  settings.analytics = sdktest::InstantAnalytics();
  settings.attribution = sdktest::InstantAttribution();
  return settings;
}

// Starts the ad client and shows an interstitial of "inter-unit".
void ShowInterstitial(engine::DesktopAdMediation& ads) {
  ads.SetSdkKey("k");
  ads.InitializeSdk();
  // The SDK has to be initialised before the load is asked for, and the load finished before the
  // show, hence a wait after each.
  ASSERT_TRUE(ads.WaitIdle(5.0));
  ads.LoadInterstitial("inter-unit");
  ASSERT_TRUE(ads.WaitIdle(5.0));
  ads.ShowInterstitial("inter-unit", "", "");
  // A failed ASSERT leaves only this helper, so callers check HasFatalFailure() before they go on.
  ASSERT_TRUE(ads.IsInterstitialShowing());
}

TEST(DesktopServices, BindsItsClientsWhileItLives) {
  engine::test::TempDir dataDir;
  {
    engine::DesktopServices services(InstantSettings(), {true, std::nullopt, dataDir.Path()});
    EXPECT_EQ(engine::ServiceClients::AdMediation(), &services.Ads());
    EXPECT_EQ(engine::ServiceClients::Analytics(), &services.Analytics());
    EXPECT_EQ(engine::ServiceClients::Attribution(), &services.Attribution());
    // The store lies two levels down: a folder inside the data folder, then the file.
    EXPECT_EQ(services.Analytics().EventStorePath().parent_path().parent_path(), dataDir.Path());
  }
  EXPECT_EQ(engine::ServiceClients::AdMediation(), nullptr);
  EXPECT_EQ(engine::ServiceClients::Analytics(), nullptr);
  EXPECT_EQ(engine::ServiceClients::Attribution(), nullptr);
}

TEST(DesktopServices, ATouchOnTheCloseControlClosesTheInterstitialAndFramesCloseItHeadless) {
  engine::test::TempDir dataDir;
  for (bool headless : {false, true}) {
    engine::TouchInput touch;  // outlives the services, which leave it when they go
    touch.SetScreenSize(720, 1280);
    engine::DesktopServices services(InstantSettings(), {headless, 5u, dataDir.Path()});
    services.AttachTouchInput(touch);
    engine::DesktopAdMediation& ads = services.Ads();
    ShowInterstitial(ads);
    if (::testing::Test::HasFatalFailure()) return;

    engine::DrawList2D list;
    services.OverlaySource()(list);
    // Has to stop the test, since front() on an empty list is undefined.
    ASSERT_FALSE(list.Items().empty());
    EXPECT_EQ(list.Items().front().rect.width, 720.0f) << "drawn at the touch input's screen size";

    if (headless) {
      // Three steps match autoCloseFrames = 3 in InstantAds(). Raising that setting means raising
      // this count.
      for (int frame = 0; frame < 3; ++frame) services.AdvanceFrame();
    } else {
      // Taken from the same layout function with the same 720 by 1280 size, so the tap stays on
      // the control if the layout changes. The press alone must close the ad: no FingerUp follows.
      const engine::ScreenRect close = engine::InterstitialLayout::For({720.0f, 1280.0f}).close;
      touch.FingerDown(0, {close.x + close.width / 2, close.y + close.height / 2});
      touch.BeginFrame();
    }
    EXPECT_FALSE(ads.IsInterstitialShowing()) << (headless ? "headless" : "windowed");
  }
}

// The interstitial covers the screen: a tap on it is one click and reaches nothing under it (the
// UI listens after the overlay), nor does a finger that went down on it and lifts after it closed.
TEST(DesktopServices, AShownInterstitialTakesEveryTouch) {
  engine::test::TempDir dataDir;
  engine::TouchInput touch;
  touch.SetScreenSize(720, 1280);
  std::vector<engine::TouchPhase> seenUnder;
  // Stands for the UI. It is added before the overlay is attached and must still see nothing, so
  // the overlay's precedence cannot depend on being added first.
  touch.AddFrameListener([&] {
    for (const engine::Touch& t : touch.Touches()) seenUnder.push_back(t.phase);
  });
  engine::DesktopServices services(InstantSettings(), {false, 5u, dataDir.Path()});
  services.AttachTouchInput(touch);
  engine::DesktopAdMediation& ads = services.Ads();
  sdktest::Recorded<std::string> clicks;
  engine::InterstitialEvents events;
  events.onClicked = [&](const std::string& unit, const engine::AdInfo&) { clicks.Add(unit); };
  ads.AddInterstitialListener(std::move(events));
  ShowInterstitial(ads);
  if (::testing::Test::HasFatalFailure()) return;

  const engine::InterstitialLayout layout = engine::InterstitialLayout::For({720.0f, 1280.0f});
  // 50 units in from the creative's left edge, halfway down.
  const engine::Vec2 onCreative{layout.creative.x + 50, layout.creative.y + layout.creative.height / 2};
  const engine::Vec2 onClose{layout.close.x + layout.close.width / 2, layout.close.y + layout.close.height / 2};
  auto frame = [&] { touch.BeginFrame(); };
  touch.FingerDown(0, onCreative);
  frame();
  touch.FingerUp(0, onCreative);
  frame();
  touch.FingerDown(1, onClose);  // held down while the interstitial closes
  frame();
  EXPECT_FALSE(ads.IsInterstitialShowing());
  // The finger leaves the close control after the ad has gone. Its move and lift still belong to
  // the press that closed the ad, so neither may reach the UI.
  touch.FingerMove(1, {onClose.x - 20, onClose.y + 40});
  frame();
  touch.FingerUp(1, onClose);
  frame();
  // Lets a click still on its way to the listener arrive before the record is read. Exactly one
  // entry also shows that the press on the close control is no click.
  ASSERT_TRUE(ads.WaitIdle(5.0));
  EXPECT_THAT(clicks.Values(), ::testing::ElementsAre("inter-unit"));
  EXPECT_TRUE(seenUnder.empty()) << seenUnder.size() << " touch phases reached the UI under the interstitial";

  touch.FingerDown(2, onCreative);  // with the interstitial gone, touches reach the UI again
  frame();
  EXPECT_THAT(seenUnder, ::testing::ElementsAre(engine::TouchPhase::Began));
}

}  // namespace
