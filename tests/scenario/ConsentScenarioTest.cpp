// The consent flow end to end: the app run headless from its resident scene through the real
// "Preload" scene, with taps through the touch input and the device's country from the locale.
// The first game scene is replaced by a stub (a content override folder). What reached the ad,
// analytics and attribution services is read from the desktop client libraries.
#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/AppHost.h"
#include "engine/core/Runtime.h"
#include "engine/input/TouchInput.h"
#include "engine/platform/MainThreadDispatcher.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/sdk/DesktopServices.h"
#include "engine/sdk/ServiceSettings.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiAutomation.h"
#include "engine/ui/UiSystem.h"
#include "framework/scene/SceneManager.h"
#include "game/data/GameDataUtility.h"
#include "game/services/FirebaseController.h"
#include "game/ui/Window.h"
#include "support/TapTarget.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

namespace fs = std::filesystem;

// The first game scene of these runs: a controller that builds at once.
class ConsentFirstSceneStub : public Orvane::SceneController {
 protected:
  void OnBuild() override { EndBuild(); }
};

// The constants below are built from this one. Constants in one file are initialised in order of
// definition, so this must stay first.
const std::string kCanvas = "PreloadCanvas/";
const std::string kCCPA = kCanvas + "PrivacyPolicyWindowCCPA";
const std::string kGDPR = kCanvas + "PrivacyPolicyWindowGDPR";
const std::string kJP = kCanvas + "PrivacyPolicyWindowJP";
const std::string kOther = kCanvas + "PrivacyPolicyWindowOther";
const std::string kUpdate = kCanvas + "PrivacyPolicyUpdateNotificationWindow";
const std::string kCanNotPlay = kCanvas + "CanNotPlayWindow";
const std::string kGDPRFirst = kGDPR + "/Panel/FirstPage";
const std::string kGDPRChoice = kGDPR + "/Panel/SecondPage/DataUsageChoice";

// Every test gets its own fixture object and data folder, but the locale variables, the service
// settings and the game's data instances belong to the whole process. The destructor puts those
// back, so tests can run in one process in any order. A test sets the locale and any stored data
// first, then calls Launch.
class ConsentScenarioTest : public ::testing::Test {
 protected:
  ConsentScenarioTest() {
    // The stub is registered by name before any launch, so that the scene in the override folder
    // can refer to it.
    engine::ComponentRegistry::Shared().Register<ConsentFirstSceneStub>("ConsentFirstSceneStub");
    // The dispatcher is shared by the process; emptying it keeps work queued by an earlier test
    // out of this one.
    engine::MainThreadDispatcher::Shared().Drain();
    dataDir = fs::temp_directory_path() /
              ("squadsurge-consent-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Files left by an interrupted run would count as stored consent and change which window
    // appears first.
    fs::remove_all(dataDir);
    options.headless = true;
    options.quiet = true;
    options.seed = 7;
    options.persistentDir = dataDir.string();
    options.contentDirs = {std::string(SQUADSURGE_SOURCE_DIR) + "/tests/data/consent"};
    // The packaged services, answering without delays so that every run is the same.
    engine::ServiceSettings settings = engine::ServiceSettings::Shared();
    settings.ads.initializeDelaySeconds = 0.0;
    settings.ads.interstitial.loadLatencySeconds = 0.0;
    settings.ads.banner.loadLatencySeconds = 0.0;
    settings.ads.bannerRefreshSeconds = 0.0;
    settings.analytics.dependencyCheckDelaySeconds = 0.0;
    settings.analytics.instanceIdDelaySeconds = 0.0;
    settings.attribution.promptDelaySeconds = 0.0;
    // The edits above were made to a copy, so they take effect only once it is handed back here.
    // The destructor resets the shared settings for later tests.
    engine::ServiceSettings::SetShared(settings);
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
      const char* value = std::getenv(name);
      // The value is copied because the pointer from getenv may not survive a later setenv. An
      // empty optional marks a variable that was not set, which differs from one set to an empty
      // string.
      savedLocale.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
  }

  ~ConsentScenarioTest() override {
    // The host goes first, while the data instances it may still use exist, and the folder goes
    // last, when no running app can write to it.
    host.reset();
    GameDataUtility::ReleaseInstances();
    engine::ServiceSettings::ResetShared();
    for (const auto& [name, value] : savedLocale) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
    // The overload with an error code is used because an exception leaving a destructor would end
    // the test program.
    std::error_code ignored;
    fs::remove_all(dataDir, ignored);
  }

  // The device's country, as the locale names it.
  static void SetDeviceLocale(const std::string& locale) {
    // LC_ALL takes precedence over LC_MESSAGES, and that over LANG. Setting the first and last and
    // clearing the middle one leaves a single answer whichever is read. Call this before Launch.
    setenv("LC_ALL", locale.c_str(), 1);
    setenv("LANG", locale.c_str(), 1);
    unsetenv("LC_MESSAGES");
  }

  // Call this before Launch. In these tests version 1 is the current consent, 0 an outdated one
  // and -1 none. The temporary stream closes at the end of the statement, so the file is complete
  // when the app starts.
  void StoreUserData(int version, const std::string& country) {
    fs::create_directories(dataDir / "Save");
    std::ofstream(dataDir / "Save" / "user_data.json") << nlohmann::json{
        {"consentPrivacyPolicyVersion", version},
        {"isTrackingEnable", true},
        {"isDoNotSellMyInformation", false},
        {"isSoundEnable", true},
        {"isVibrationEnable", true},
        {"country", country}}.dump(4);
  }

  // A launch of the app (after any earlier one has ended).
  void Launch() {
    // A second launch drops the old host and the data instances but keeps dataDir, so the new
    // start has to rely on what the first one saved.
    if (host) {
      host.reset();
      GameDataUtility::ReleaseInstances();
    }
    host = std::make_unique<app::AppHost>(options, app::AppHost::Mode::Headless);
    ASSERT_TRUE(host->Boot());
  }

  // One frame, then the client libraries finish what is due, so their answers arrive next frame.
  void Frame() {
    host->Frame(1.0 / 60.0);
    ASSERT_TRUE(host->Services().Ads().WaitIdle(5.0));
    ASSERT_TRUE(host->Services().Analytics().WaitIdle(5.0));
    ASSERT_TRUE(host->Services().Attribution().WaitIdle(5.0));
    // A window adds one entry for each frame it is shown, so even one that appears for a single
    // frame is caught. Repeats are normal, and tests check this list with IsEmpty or Each rather
    // than by its size.
    for (const std::string& window : ShownWindows()) everShown.push_back(window);
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }

  // The condition is checked before each frame, so one that already holds costs no frame, and once
  // more after the last. The default limit of 1800 frames at 1/60 second is 30 seconds of game
  // time.
  bool RunUntil(const std::function<bool()>& condition, int limit = 1800) {
    for (int i = 0; i < limit; ++i) {
      if (condition()) return true;
      Frame();
    }
    return condition();
  }

  // The consent-flow windows whose objects are active, in layout order.
  static std::vector<std::string> ShownWindows() {
    std::vector<std::string> shown;
    for (const std::string& path : {kCCPA, kGDPR, kJP, kOther, kUpdate, kCanNotPlay}) {
      engine::SceneObject* object = engine::UiAutomation::FindByPath(path);
      if (object && object->ActiveSelf()) shown.push_back(path);
    }
    return shown;
  }

  // Waits until a window is shown and settled (bounded), then tells which ones are shown.
  std::vector<std::string> WaitForWindow(const std::string& path) {
    // The result is not needed: after a timeout the returned list lacks the window, and the
    // caller's matcher fails. An object without a Window component counts as settled as soon as it
    // is active.
    RunUntil([&] {
      engine::SceneObject* object = engine::UiAutomation::FindByPath(path);
      const Window* window = object ? object->GetComponent<Window>() : nullptr;
      return object && object->ActiveSelf() && (!window || !window->IsDoingChange());
    });
    return ShownWindows();
  }

  // A finger's tap on an element, once a touch there would reach it and operate it.
  void Tap(const std::string& path) {
    std::optional<engine::Vec2> centre;
    std::string whyNot;
    // Retrying lets a tap follow directly on something that opens or moves a window. The limit of
    // 240 frames is four seconds of game time, and whyNot then holds the reason from the last
    // attempt.
    const bool reachable = RunUntil(
        [&] {
          centre = testsupport::TapTarget(host->Ui(), path, whyNot);
          return centre.has_value();
        },
        240);
    // A failed assertion returns from here, so the empty centre is not dereferenced below.
    ASSERT_TRUE(reachable) << "cannot tap " << path << ": " << whyNot;
    // Press and release each get their own frame, so the input system sees the finger down before
    // it goes up. By the return, the frame with the release has run.
    host->Touch().FingerDown(0, *centre);
    Frame();
    host->Touch().FingerUp(0, *centre);
    Frame();
  }

  void PickCountry(const std::string& dropdown, int index) {
    Tap(dropdown);
    // The first tap opens the list, and "#" with a number names an entry in it. Tap itself waits
    // until that entry can be reached.
    Tap(dropdown + "#" + std::to_string(index));
  }

  // This fits the windows with a single page. The GDPR window spreads its switch and buttons over
  // two pages, so its test taps them one by one.
  void Accept(const std::string& window) {
    Tap(window + "/Panel/ConfirmSwitch");
    Tap(window + "/Panel/OKButton");
  }

  bool IsSettledIn(const std::string& sceneName) {
    engine::SceneHandle active = host->Runtime().ActiveScene();
    // The order matters: the manager is asked about a scene change only once it is initialised,
    // and the handle is tested before its name is read.
    return Orvane::SceneManager::IsInitialized() && !Orvane::SceneManager::IsDoingSceneChange() && active &&
           active->Name() == sceneName;
  }

  // Runs on until the first game scene is in place and the ad service has answered.
  void RunToMainGame() {
    ASSERT_TRUE(RunUntil([&] { return IsSettledIn("MainGame"); })) << "the first game scene was not reached";
    Frames(5);
  }

  // The user-data file, after the frames that run the saves asked for (file work submitted in a
  // frame runs at the start of the next one in these reproducible runs).
  nlohmann::json SavedUserData() {
    // Each call advances the app by two frames. A missing or malformed file gives a discarded JSON
    // value instead of a parse exception.
    Frames(2);
    std::ifstream in(dataDir / "Save" / "user_data.json");
    return nlohmann::json::parse(in, nullptr, false);
  }

  // The dropdown must exist in the loaded scene, so call this after WaitForWindow has found its
  // window.
  std::string CountryShownBy(const std::string& dropdown) const {
    return engine::UiAutomation::FindByPath(dropdown)->GetComponent<engine::Dropdown>()->CurrentText();
  }

  // The reference belongs to the current host; fetch it again after another Launch.
  engine::DesktopServices& Services() { return host->Services(); }

  fs::path dataDir;
  app::Options options;
  std::unique_ptr<app::AppHost> host;
  std::vector<std::string> everShown;
  std::vector<std::pair<std::string, std::optional<std::string>>> savedLocale;
};

TEST_F(ConsentScenarioTest, UnitedStatesConsentIsRecordedAndTheNextStartGoesStraightToTheGame) {
  SetDeviceLocale("en_US.UTF-8");
  Launch();
  EXPECT_THAT(WaitForWindow(kCCPA), ElementsAre(kCCPA));
  EXPECT_EQ(CountryShownBy(kCCPA + "/Panel/CountryList"), "United States");
  // Two seconds of game time with the window left open give a service that does not wait for
  // consent the chance to start.
  Frames(120);
  EXPECT_FALSE(Services().Ads().IsInitialized()) << "no service starts before consent";
  EXPECT_FALSE(FirebaseController::Instance()->IsInitializeAnalytics());

  Accept(kCCPA);
  RunToMainGame();
  nlohmann::json saved = SavedUserData();
  EXPECT_EQ(saved["consentPrivacyPolicyVersion"], 1);
  EXPECT_EQ(saved["country"], "US");
  EXPECT_EQ(Services().Attribution().StartCount(), 1);
  EXPECT_TRUE(Services().Attribution().IsEnabled());
  EXPECT_FALSE(Services().Attribution().IsForgotten());
  EXPECT_TRUE(Services().Analytics().IsCollectionEnabled());
  EXPECT_FALSE(Services().Ads().IsDoNotSell());

  // Forgets the windows of the first launch, so that the check below speaks only of the second.
  everShown.clear();
  Launch();
  RunToMainGame();
  EXPECT_THAT(everShown, IsEmpty()) << "the stored consent is current: no window";
  EXPECT_EQ(Services().Attribution().StartCount(), 1)
      << "this run's attribution, started from the stored choice";
  EXPECT_TRUE(Services().Analytics().IsCollectionEnabled());
  EXPECT_EQ(SavedUserData()["country"], "US");
}

TEST_F(ConsentScenarioTest, JapanShowsTheJapaneseWindowAndRecordsJapan) {
  SetDeviceLocale("ja_JP.UTF-8");
  Launch();
  EXPECT_THAT(WaitForWindow(kJP), ElementsAre(kJP));
  EXPECT_EQ(CountryShownBy(kJP + "/Panel/CountryList"), "日本");
  Accept(kJP);
  RunToMainGame();
  EXPECT_EQ(SavedUserData()["country"], "JP");
  EXPECT_EQ(SavedUserData()["consentPrivacyPolicyVersion"], 1);
  EXPECT_EQ(Services().Attribution().StartCount(), 1);
  EXPECT_TRUE(Services().Attribution().IsEnabled());
  EXPECT_FALSE(Services().Attribution().IsForgotten());
  EXPECT_TRUE(Services().Analytics().IsCollectionEnabled());
  EXPECT_FALSE(Services().Ads().IsDoNotSell());
}

TEST_F(ConsentScenarioTest, ACountryOutsideTheRegionsStopsOnTheCanNotPlayWindow) {
  SetDeviceLocale("de_DE.UTF-8");
  Launch();
  EXPECT_THAT(WaitForWindow(kCanNotPlay), ElementsAre(kCanNotPlay));
  Tap(kCanNotPlay + "/Panel/OKButton");
  // Ten seconds of game time after the tap on OK show that the button neither closes the window
  // nor moves the flow on.
  Frames(600);
  EXPECT_THAT(ShownWindows(), ElementsAre(kCanNotPlay));
  EXPECT_TRUE(IsSettledIn("Preload")) << "the flow waits for good";
  // The file exists even though nothing was accepted, and -1 in it means that no consent is
  // recorded.
  EXPECT_EQ(SavedUserData()["consentPrivacyPolicyVersion"], -1);
  EXPECT_FALSE(Services().Ads().IsInitialized());
  EXPECT_EQ(Services().Attribution().StartCount(), 0);
  EXPECT_FALSE(FirebaseController::Instance()->IsInitializeAnalytics());
}

TEST_F(ConsentScenarioTest, BrazilPickedOnTheCcpaWindowGoesThroughTheGdprPagesAndSavesEachChoiceAtOnce) {
  SetDeviceLocale("en_US.UTF-8");
  Launch();
  WaitForWindow(kCCPA);
  // Entry 1 of this list is Brazil. Picking it swaps the CCPA window for the GDPR one, which must
  // open with the same country selected.
  PickCountry(kCCPA + "/Panel/CountryList", 1);
  EXPECT_THAT(WaitForWindow(kGDPR), ElementsAre(kGDPR));
  EXPECT_EQ(CountryShownBy(kGDPRFirst + "/CountryList"), "Brazil");

  Tap(kGDPRFirst + "/ConfirmSwitch");
  Tap(kGDPRFirst + "/NextButton");
  // Each choice sets two flags in opposite ways: refusing gives tracking false and do-not-sell
  // true, agreeing the reverse. Both are read back from the file while the window is still open.
  Tap(kGDPRChoice + "/DataUsageNotAgree");
  nlohmann::json saved = SavedUserData();
  EXPECT_EQ(saved["isTrackingEnable"], false) << "saved before OK";
  EXPECT_EQ(saved["isDoNotSellMyInformation"], true);
  Tap(kGDPRChoice + "/DataUsageAgree");
  saved = SavedUserData();
  EXPECT_EQ(saved["isTrackingEnable"], true);
  EXPECT_EQ(saved["isDoNotSellMyInformation"], false);
  // Ends on a refusal after having agreed, so the checks below show that the last choice is what
  // reaches the file and the services.
  Tap(kGDPRChoice + "/DataUsageNotAgree");
  Tap(kGDPR + "/Panel/SecondPage/OKButton");
  RunToMainGame();

  saved = SavedUserData();
  EXPECT_EQ(saved["consentPrivacyPolicyVersion"], 1);
  EXPECT_EQ(saved["country"], "BR");
  EXPECT_EQ(saved["isTrackingEnable"], false);
  EXPECT_EQ(saved["isDoNotSellMyInformation"], true);
  EXPECT_EQ(Services().Attribution().StartCount(), 0) << "attribution is never started without consent";
  EXPECT_FALSE(Services().Attribution().IsEnabled());
  EXPECT_FALSE(Services().Attribution().IsForgotten()) << "the consent flow asks for no forgetting";
  EXPECT_FALSE(Services().Analytics().IsCollectionEnabled());
  EXPECT_TRUE(Services().Ads().IsDoNotSell());
}

TEST_F(ConsentScenarioTest, OtherPickedOnTheGdprWindowLeavesTheCanNotPlayWindow) {
  SetDeviceLocale("pt_BR.UTF-8");
  Launch();
  EXPECT_THAT(WaitForWindow(kGDPR), ElementsAre(kGDPR));
  PickCountry(kGDPRFirst + "/CountryList", 11);
  // No wait is needed, since the tap has already run the frame with the release. The exact match
  // also proves that the GDPR window is gone.
  EXPECT_THAT(ShownWindows(), ElementsAre(kCanNotPlay));
  Frames(300);
  EXPECT_TRUE(IsSettledIn("Preload"));
  EXPECT_FALSE(Services().Ads().IsInitialized());
  EXPECT_EQ(Services().Attribution().StartCount(), 0);
  EXPECT_FALSE(Services().Attribution().IsForgotten());
  EXPECT_EQ(SavedUserData()["consentPrivacyPolicyVersion"], -1);
}

TEST_F(ConsentScenarioTest, AnUpdatedPolicyIsConfirmedOnTheUpdateWindowKeepingTheStoredCountry) {
  SetDeviceLocale("ja_JP.UTF-8");  // another country than the one stored
  // Version 0 is older than the current 1 but is not the -1 of a player who never consented, so
  // the update window is expected. The stored US has to win over the Japanese locale.
  StoreUserData(0, "US");
  Launch();
  EXPECT_THAT(WaitForWindow(kUpdate), ElementsAre(kUpdate));
  Accept(kUpdate);
  RunToMainGame();
  // Each also passes on an empty list; that the update window did appear is proved by the
  // WaitForWindow check above.
  EXPECT_THAT(everShown, ::testing::Each(kUpdate)) << "no consent window on this path";
  const nlohmann::json saved = SavedUserData();
  EXPECT_EQ(saved["consentPrivacyPolicyVersion"], 1);
  EXPECT_EQ(saved["country"], "US");
  EXPECT_EQ(Services().Attribution().StartCount(), 1);
  EXPECT_TRUE(Services().Attribution().IsEnabled());
  EXPECT_FALSE(Services().Attribution().IsForgotten());
  EXPECT_TRUE(Services().Analytics().IsCollectionEnabled());
  EXPECT_FALSE(Services().Ads().IsDoNotSell());
}

}  // namespace
