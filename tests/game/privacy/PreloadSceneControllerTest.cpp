// The preload scene's flow on the real preload layout: the loading caption, the consent or update
// window chosen by the stored consent version, the wait for the analytics service, the remote
// values, the ad service start whose readiness applies the stored choice, the wait for the enter
// fade and the change to the first scene. What reached the services is read from the desktop
// client libraries.
#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "ConsentFixture.h"
#include "engine/platform/Log.h"
#include "engine/ui/RichText.h"
#include "game/consent/PreloadSceneController.h"
#include "game/consent/PrivacyPolicyWindowController.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

using consenttest::ConsentFixture;
using consenttest::ScopedLocale;
using consenttest::StubSceneController;
using engine::LogLevel;

// Ends with a slash so that object names can be appended directly. It must stay above the paths
// built from it, since these strings are initialised in order of definition.
const std::string kCanvas = "PreloadCanvas/";
const std::string kCCPA = kCanvas + "PrivacyPolicyWindowCCPA";
const std::string kUpdate = kCanvas + "PrivacyPolicyUpdateNotificationWindow";
// ShownWindows reports in this order, which matters to an exact comparison if more than one window
// is up.
const std::vector<std::string> kWindows = {kCCPA,
                                           kCanvas + "PrivacyPolicyWindowGDPR",
                                           kCanvas + "PrivacyPolicyWindowJP",
                                           kCanvas + "PrivacyPolicyWindowOther",
                                           kUpdate,
                                           kCanvas + "CanNotPlayWindow"};

// These texts serve both as whole lines in Logged and as prefixes in Lines, so they must match the
// logged lines in full.
const char* const kFetchBegins = "[FirebaseRemoteConfig] フェッチを開始します";
const char* const kAdsBegin = "[AppLovinMaxController] Max SDK Initialize begin";
const char* const kAdsDone = "[AppLovinMaxController] Max SDK Initialize done";
const char* const kToMainGame = "[SceneManager] MainGame シーンへ切り替えます";
// Logged once for each scene entered, so a run from the preload to the first scene has it twice.
const char* const kEnterEnded = "[SceneManager] NextシーンのIN演出終了";

class PreloadSceneControllerTest : public ConsentFixture {
 protected:
  // The US locale is set before a test calls Boot, so a first start gets the CCPA window unless
  // user data is stored.
  PreloadSceneControllerTest() : device("en_US.UTF-8") {}

  // The windows whose objects are active (none while the preload scene is not loaded).
  static std::vector<std::string> ShownWindows() {
    std::vector<std::string> shown;
    for (const std::string& path : kWindows) {
      // The lookup finds inactive objects too, so a hidden window is told apart by its active
      // flag, and null means that its scene is not loaded.
      engine::SceneObject* object = engine::UiAutomation::FindByPath(path);
      if (object && object->ActiveSelf()) shown.push_back(path);
    }
    return shown;
  }

  // Info lines that begin with one of the prefixes, in order.
  std::vector<std::string> Lines(const std::vector<std::string>& prefixes) const {
    std::vector<std::string> lines;
    // The log is the outer loop, so the result keeps the order of logging, not the order of the
    // prefixes.
    for (const std::string& text : log.Texts(LogLevel::Info)) {
      for (const std::string& prefix : prefixes) {
        // Searching backwards from position 0 can match only at the start of the text.
        if (text.rfind(prefix, 0) == 0) {
          lines.push_back(text);
          // A line that fits two prefixes is still listed once.
          break;
        }
      }
    }
    return lines;
  }

  bool Logged(const std::string& text) const {
    // Kept in a local so that begin and end come from the same list.
    const auto lines = log.Texts(LogLevel::Info);
    return std::find(lines.begin(), lines.end(), text) != lines.end();
  }

  // Runs frames until a line is logged; the run time when it was, or -1.
  double TimeOfLine(const std::string& text, int limit = 600) {
    for (int i = 0; i < limit; ++i) {
      // The check comes before the frame, so a line that is already there returns the present time
      // without running a frame. To time an event, call this before it happens.
      if (Logged(text)) return runtime.Clock().time;
      Frame();
    }
    return -1.0;
  }

  // Each Tap waits up to 240 frames for its target, so this may be called while the window is
  // still on its way.
  void AcceptCcpa() {
    Tap(kCCPA + "/Panel/ConfirmSwitch");
    Tap(kCCPA + "/Panel/OKButton");
  }

  void AcceptUpdate() {
    Tap(kUpdate + "/Panel/ConfirmSwitch");
    Tap(kUpdate + "/Panel/OKButton");
  }

  // Runs until the first scene is reached and the ad service has answered.
  void RunToMainGame() {
    // Being settled also means that the scene change is over, so the enter line of the first scene
    // is expected in the log by then.
    ASSERT_TRUE(RunUntil([&] { return IsSettledIn("MainGame"); }))
        << "the preload did not reach the first scene";
    // Client answers are delivered at the start of a following frame, so a few more frames let the
    // ad service's answer take effect.
    Frames(3);
  }

  ScopedLocale device;
  // Records from before Boot, so lines logged during start-up and the first scene change are
  // included.
  engine::LogRecorder log;
};

TEST_F(PreloadSceneControllerTest, TheCaptionCyclesThroughZeroToThreeDotsEveryIntervalUntilTheSceneGoes) {
  Boot();  // first start: the consent window keeps the preload on screen
  // Boot only asks for the change of scene; the caption exists once later frames have loaded the
  // preload.
  ASSERT_TRUE(
      RunUntil([] { return engine::UiAutomation::FindByPath(kCanvas + "NowLoadingText") != nullptr; }));
  // The reference stays valid because this test never accepts the consent window, so the scene is
  // not unloaded.
  const auto& caption = At<engine::RichText>(kCanvas + "NowLoadingText");
  const std::vector<std::string> cycle = {"Now Loading", "Now Loading.", "Now Loading..", "Now Loading..."};
  // Each step lasts 0.3 s to the frame, a cycle 1.2 s, at the common frame rates.
  struct Rate {
    int hertz;
    // 0.3 s times the rate: 18 frames at 60 Hz, 15 at 50 Hz and 12 at 40 Hz.
    int framesPerStep;
  };
  for (const Rate rate : {Rate{60, 18}, Rate{50, 15}, Rate{40, 12}}) {
    SCOPED_TRACE(std::to_string(rate.hertz) + " Hz");
    const double frameTime = 1.0 / rate.hertz;
    // From the first change at this rate on, every wait began at it.
    std::string shown = caption.text;
    // The wait in progress may have begun at the previous rate, so its length is not measured; the
    // loop just runs to the next change.
    for (int i = 0; i < 4 * rate.framesPerStep && caption.text == shown; ++i) Frame(frameTime);
    ASSERT_NE(caption.text, shown);
    // An unknown caption gives index 4, the size of the cycle, which the next line rejects.
    std::size_t step = std::find(cycle.begin(), cycle.end(), caption.text) - cycle.begin();
    ASSERT_LT(step, cycle.size()) << caption.text;
    const double cycleStart = runtime.Clock().time;
    // Eight changes make two full cycles, so the step back from three dots to none is seen twice.
    for (int change = 1; change <= 8; ++change) {
      shown = caption.text;
      int frames = 0;
      // The bound lets a caption that has stopped changing fail the checks below instead of
      // looping for ever.
      while (caption.text == shown && frames <= 2 * rate.framesPerStep) {
        Frame(frameTime);
        ++frames;
      }
      step = (step + 1) % cycle.size();
      EXPECT_EQ(caption.text, cycle[step]) << "change " << change;
      // Exact on purpose: at 60 Hz, a sum of frame times that stays a hair below 0.3 after 18
      // frames would change at the 19th.
      EXPECT_EQ(frames, rate.framesPerStep) << "change " << change;
      // Four steps of 18 frames at 60 Hz are 72 frames, or 1.2 s; a small delay carried from step
      // to step would show here.
      if (change == 4) EXPECT_NEAR(runtime.Clock().time - cycleStart, 1.2, 1e-9);
    }
  }
}

TEST_F(PreloadSceneControllerTest, FirstStartWaitsForConsentThenRecordsItAndStartsTheServices) {
  Boot();
  // Three seconds, longer than the two-second wait for analytics, so a flow that ignored the
  // window would have moved on by now.
  Frames(180);
  EXPECT_THAT(ShownWindows(), ElementsAre(kCCPA));
  EXPECT_FALSE(FirebaseController::Instance()->IsInitializeAnalytics()) << "nothing starts before consent";
  EXPECT_FALSE(services->Ads().IsInitialized());
  EXPECT_FALSE(Logged(kFetchBegins));

  AcceptCcpa();
  const GDDUserData& userData = *GameDataUtility::GetUserData();
  // Read from memory before the run goes on; the file is checked later, after SavedUserData has
  // waited for the writing to end.
  EXPECT_EQ(userData.ConsentPrivacyPolicyVersion(), kPolicyVersion) << "recorded on OK";
  EXPECT_EQ(userData.Country(), "US");
  RunToMainGame();

  const nlohmann::json saved = SavedUserData();
  EXPECT_EQ(saved["consentPrivacyPolicyVersion"], kPolicyVersion);
  EXPECT_EQ(saved["country"], "US");
  // The first enter line is the preload's own and comes before the fetch, because the fade ended
  // while the window was waiting. The controller's prefix catches its other Info lines too, so an
  // unexpected one would break the list.
  EXPECT_THAT(Lines({"[PreloadSceneController]", kFetchBegins, kAdsBegin, kEnterEnded, kToMainGame}),
              ElementsAre("[PreloadSceneController] OnInitialize", "[PreloadSceneController] OnBuild",
                          kEnterEnded, kFetchBegins, kAdsBegin, kToMainGame, kEnterEnded));
  // The stored choice (tracking on, selling allowed) once the ad service is ready.
  EXPECT_TRUE(Logged(kAdsDone));
  EXPECT_EQ(services->Attribution().StartCount(), 1);
  EXPECT_TRUE(services->Attribution().IsEnabled());
  EXPECT_FALSE(services->Attribution().IsForgotten());
  EXPECT_TRUE(services->Analytics().IsCollectionEnabled());
  EXPECT_FALSE(services->Ads().IsDoNotSell());
  EXPECT_FALSE(runtime.GetSceneByName("Preload"));
}

struct VersionCase {
  int stored;
  std::vector<std::string> shown;  // empty: straight on to the first scene
  // GoogleTest finds this overload through the parameter's type and uses it to name the case in
  // its output.
  friend void PrintTo(const VersionCase& c, std::ostream* os) { *os << "stored version " << c.stored; }
};

class PreloadVersionTest : public PreloadSceneControllerTest,
                           public ::testing::WithParamInterface<VersionCase> {};

TEST_P(PreloadVersionTest, TheStoredConsentVersionDecidesWhichWindowIsShown) {
  const VersionCase& c = GetParam();
  StoreUserData(c.stored, "US");
  Boot();
  if (c.shown.empty()) {
    std::vector<std::string> everShown;
    ASSERT_TRUE(RunUntil([&] {
      // The condition runs before each frame, so a window that is up for a single frame is still
      // recorded.
      for (const std::string& window : ShownWindows()) everShown.push_back(window);
      return IsSettledIn("MainGame");
    }));
    EXPECT_THAT(everShown, IsEmpty());
    EXPECT_TRUE(Logged(kFetchBegins));
    return;
  }
  Frames(180);
  EXPECT_EQ(ShownWindows(), c.shown);
  EXPECT_FALSE(Logged(kFetchBegins)) << "the flow waits for the window";
  EXPECT_FALSE(services->Ads().IsInitialized());
  EXPECT_TRUE(runtime.GetSceneByName("Preload"));
}

// The policy version is 1. No consent (-1) gives the full window, while 0 and 2 both give the
// update window: the stored version is tested for being different, not for being older. Only 1
// goes straight on.
INSTANTIATE_TEST_SUITE_P(Versions, PreloadVersionTest,
                         ::testing::Values(VersionCase{-1, {kCCPA}}, VersionCase{0, {kUpdate}},
                                           VersionCase{2, {kUpdate}}, VersionCase{1, {}}));

TEST_F(PreloadSceneControllerTest, ConfirmingAnUpdatedPolicyRecordsTheVersionAndKeepsTheStoredCountry) {
  // The country differs from the US device, and both flags are the opposite of UserDataText's
  // defaults, so overwriting them would show in the saved file.
  StoreUserData(0, "JP", /*tracking=*/false, /*doNotSell=*/true);
  Boot();
  AcceptUpdate();
  RunToMainGame();
  const nlohmann::json saved = SavedUserData();
  EXPECT_EQ(saved["consentPrivacyPolicyVersion"], kPolicyVersion);
  EXPECT_EQ(saved["country"], "JP") << "neither the empty code nor the device's country replaces it";
  EXPECT_EQ(saved["isTrackingEnable"], false);
  EXPECT_EQ(saved["isDoNotSellMyInformation"], true);
  // The stored choice is applied as it was.
  EXPECT_EQ(services->Attribution().StartCount(), 0);
  // Tracking was stored as off, so attribution is neither started nor enabled, although the policy
  // was confirmed in this run.
  EXPECT_FALSE(services->Attribution().IsEnabled());
  EXPECT_FALSE(services->Analytics().IsCollectionEnabled());
  EXPECT_TRUE(services->Ads().IsDoNotSell());
}

struct ChoiceCase {
  bool tracking;
  bool doNotSell;
  friend void PrintTo(const ChoiceCase& c, std::ostream* os) {
    *os << "tracking " << c.tracking << ", do-not-sell " << c.doNotSell;
  }
};

class PreloadChoiceTest : public PreloadSceneControllerTest,
                          public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(PreloadChoiceTest, TheAdServiceReadinessAppliesTheStoredChoice) {
  const ChoiceCase& c = GetParam();
  // The stored version is the current one, so no window opens and the flags reach the services
  // just as they were written.
  StoreUserData(kPolicyVersion, "BR", c.tracking, c.doNotSell);
  Boot();
  RunToMainGame();
  ASSERT_TRUE(Logged(kAdsDone));
  EXPECT_EQ(services->Attribution().StartCount(), c.tracking ? 1 : 0)
      << "attribution starts only with consent";
  EXPECT_EQ(services->Attribution().IsEnabled(), c.tracking);
  EXPECT_EQ(services->Analytics().IsCollectionEnabled(), c.tracking);
  EXPECT_EQ(services->Ads().IsDoNotSell(), c.doNotSell);
  EXPECT_FALSE(services->Attribution().IsForgotten()) << "the preload never asks to forget";
}

// Both flags change between the two cases, so a fixed value or swapped flags would fail.
INSTANTIATE_TEST_SUITE_P(Choices, PreloadChoiceTest,
                         ::testing::Values(ChoiceCase{true, false}, ChoiceCase{false, true}));

TEST_F(PreloadSceneControllerTest, WithoutTheAdServiceReadyNoChoiceIsApplied) {
  // Must be set before Boot, which hands the settings to the client libraries as it creates them.
  settings.ads.initializeDelaySeconds = 3600.0;  // never within the test
  StoreUserData(kPolicyVersion, "US", /*tracking=*/true, /*doNotSell=*/true);
  Boot();
  // Reaching the first scene here shows that the change does not wait for the ad service to be
  // ready.
  RunToMainGame();
  Frames(60);
  EXPECT_TRUE(Logged(kAdsBegin));
  EXPECT_FALSE(Logged(kAdsDone));
  EXPECT_EQ(services->Attribution().StartCount(), 0);
  EXPECT_FALSE(services->Analytics().IsCollectionEnabled())
      << "as analytics was initialised: automatic collection off";
  EXPECT_FALSE(services->Ads().IsDoNotSell()) << "the stored do-not-sell was never passed";
}

TEST_F(PreloadSceneControllerTest, AnAnalyticsServiceNotAvailableWithinTwoSecondsIsLoggedAndSkipped) {
  settings.analytics.dependencyStatus = 7;  // the check answers at once, "unavailable"
  StoreUserData(kPolicyVersion, "US");
  Boot();
  // Taken right after Boot, before the line is logged, so that the time is that of the build and
  // not of a later look.
  const double built = TimeOfLine("[PreloadSceneController] OnBuild");
  ASSERT_GE(built, 0.0);
  const double failed =
      TimeOfLine("[PreloadSceneController] Firebase初期化に失敗。無効で起動します:status:UnavailableOther");
  ASSERT_GE(failed, 0.0);
  // The wait can end only on a frame, hence the allowance of two frames, about 0.033 s.
  EXPECT_NEAR(failed - built, PreloadSceneController::FirebaseInitializeWaitTime, 2 * kFrame)
      << "an unavailable answer does not end the wait early";
  RunToMainGame();
  EXPECT_FALSE(Logged(kFetchBegins)) << "no remote values without the service";
  EXPECT_TRUE(Logged(kAdsDone)) << "the ad service starts all the same";
}

TEST_F(PreloadSceneControllerTest, AnAvailableServiceFetchesAtOnceAndTheChangeStillWaitsForTheEnterFade) {
  StoreUserData(kPolicyVersion, "US");
  Boot(false);
  (void)FirebaseController::Instance()->Initialize(false);
  // The service has to be up before the preload is entered; otherwise the flow would wait for it
  // and the fetch could come in a later frame.
  ASSERT_TRUE(RunUntil([] { return FirebaseController::Instance()->IsFirebaseEnable(); }, 60));
  ASSERT_TRUE(Orvane::SceneManager::ChangeScene("Preload"));
  ASSERT_GE(TimeOfLine("[PreloadSceneController] OnBuild"), 0.0);
  // TimeOfLine stops without running another frame once it sees the line, so this looks at the
  // very frame of the build.
  EXPECT_TRUE(Logged(kFetchBegins)) << "in the same frame as the build";
  RunToMainGame();
  EXPECT_THAT(Lines({kEnterEnded, kToMainGame}), ElementsAre(kEnterEnded, kToMainGame, kEnterEnded))
      << "the preload's own fade-in ends before the change to the first scene";
  // A change asked for during the fade-in would have logged this warning.
  EXPECT_FALSE(log.Contains(LogLevel::Warning, "シーン切り替え中にシーン切り替えが呼ばれました"));
}

TEST_F(PreloadSceneControllerTest, TheChangeGoesToTheFirstSceneRecordedAtStartUp) {
  // Added before Boot, which passes the list to the scene manager.
  sceneConfigs.push_back(std::make_shared<Orvane::SceneConfig>("Tutorial"));
  runtime.RegisterScene("Tutorial", [](engine::Scene&) {
    engine::CreateObject("TutorialController").AddComponent<StubSceneController>();
    return true;
  });
  StoreUserData(kPolicyVersion, "US");
  Boot(false);
  // Has to follow Boot, which sets the name to "MainGame", and precede the preload, which reads
  // it.
  GameDataUtility::GetTempGameData().firstSceneName = "Tutorial";
  ASSERT_TRUE(Orvane::SceneManager::ChangeScene("Preload"));
  EXPECT_TRUE(RunUntil([&] { return IsSettledIn("Tutorial"); }));
  EXPECT_FALSE(runtime.GetSceneByName("MainGame"));
}

}  // namespace
