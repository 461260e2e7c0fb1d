/*
 * Drives AdjustController against running services and checks what reaches the attribution client:
 * the start configuration, the stored events and the answers of the tracking prompt. The fixture
 * starts the services first and then puts the settings component and the controller on one object,
 * where the controller finds its settings when it starts. The client works in the background, so
 * tests wait for it to be idle before they read its store, and run a frame before they expect a
 * prompt answer in the controller.
 */
#include <gmock/gmock.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "engine/platform/Log.h"
#include "engine/sdk/AttributionSettings.h"
#include "game/services/AdjustController.h"
#include "game/services/ServicesFixture.h"

namespace {

using engine::AttributionEnvironment;
using engine::AttributionLogLevel;
using engine::LogLevel;
using engine::LogRecorder;
using Status = AdjustController::ATTAuthorizationStatus;

class AdjustControllerTest : public ServicesFixture {
 protected:
  // The default answer 3 is the one that maps to Authorized. The answer has to be in the settings
  // before StartServices takes them.
  AdjustController& StartAdjustObject(int promptAnswer = 3) {
    auto settings = InstantSettings();
    settings.attribution.trackingAuthorizationAnswer = promptAnswer;
    StartServices(settings);
    engine::SceneObject& object = engine::CreateObject("Adjust");
    settingsComponent = object.AddComponent<engine::AttributionSettings>();
    return *object.AddComponent<AdjustController>();
  }

  // The store holds one JSON object per line. Waiting for idle comes first, as events may still be
  // on their way to the file; a store without lines gives an empty list.
  std::vector<std::string> StoredTokens() {
    EXPECT_TRUE(services->Attribution().WaitIdle(5.0));
    std::vector<std::string> tokens;
    std::istringstream in(engine::test::ReadFile(services->Attribution().EventStorePath()));
    for (std::string line; std::getline(in, line);)
      tokens.push_back(nlohmann::json::parse(line)["eventToken"]);
    return tokens;
  }

  engine::AttributionSettings* settingsComponent = nullptr;
};

TEST_F(AdjustControllerTest, StartsInProductionWithLoggingSuppressedAndTheConfiguredToken) {
  AdjustController& adjust = StartAdjustObject();
  EXPECT_EQ(adjust.ATTStatusResult(), Status::None);
  EXPECT_FALSE(adjust.IsStarted());
  LogRecorder log;
  adjust.StartAdjust();
  EXPECT_TRUE(adjust.IsStarted());
  EXPECT_EQ(settingsComponent->LogLevel(), AttributionLogLevel::Suppress);
  EXPECT_EQ(settingsComponent->Environment(), AttributionEnvironment::Production);
  const auto config = services->Attribution().LastConfig();
  ASSERT_TRUE(config);
  EXPECT_EQ(config->appToken, "testtoken") << "from the configuration, through the settings component";
  EXPECT_EQ(config->environment, AttributionEnvironment::Production);
  EXPECT_TRUE(config->allowSuppressLogLevel);
  EXPECT_EQ(config->logLevel, AttributionLogLevel::Suppress);
  EXPECT_EQ(log.Count(), 0u) << "the library stays silent";
  adjust.StartAdjust();
  EXPECT_EQ(services->Attribution().StartCount(), 2) << "no guard";
}

TEST_F(AdjustControllerTest, EventsAreLoggedAndStoredOnlyWhileStartedAndEnabled) {
  struct Case {
    bool started;
    bool enabled;
  };
  for (const Case c : {Case{false, true}, Case{true, false}, Case{true, true}}) {
    SCOPED_TRACE(::testing::Message() << "started " << c.started << ", enabled " << c.enabled);
    AdjustController& adjust = StartAdjustObject();
    if (c.started) adjust.StartAdjust();
    adjust.SetAdjustEnable(c.enabled);
    EXPECT_EQ(adjust.IsAdjustEnable(), c.enabled);
    // The recorder begins after the start and the enabling, so the exact count covers OutLog
    // alone: one line when tracked, none otherwise.
    LogRecorder log;
    adjust.OutLog("abc123");
    const bool tracked = c.started && c.enabled;
    EXPECT_EQ(log.Contains(LogLevel::Info, "[AdjustController] OutLog:abc123"), tracked);
    EXPECT_EQ(log.Count(), tracked ? 1u : 0u);
    EXPECT_EQ(StoredTokens(), tracked ? std::vector<std::string>{"abc123"} : std::vector<std::string>{});
    engine::Destroy(adjust.Owner());
    Frame();
    // The next round must not find this round's event in the store, or its expected list would be
    // wrong.
    std::filesystem::remove_all(dataDir.Path() / "Services");
  }
}

TEST_F(AdjustControllerTest, WithdrawingConsentErasesTheStoreEvenWithoutAStart) {
  AdjustController& adjust = StartAdjustObject();
  adjust.StartAdjust();
  adjust.OutLog("before");
  ASSERT_EQ(StoredTokens(), std::vector<std::string>{"before"});
  engine::Destroy(adjust.Owner());
  Frame();

  // The same data directory is used again, so the event of the first run is still in the store and
  // there is something to erase.
  AdjustController& later = StartAdjustObject();  // a later run, never started
  later.SetAdjustEnable(false);
  later.GDPR_ForgetMe();
  ASSERT_TRUE(services->Attribution().WaitIdle(5.0));
  EXPECT_FALSE(std::filesystem::exists(services->Attribution().EventStorePath()));
  // Enabling again after the withdrawal has no effect: the controller still reports disabled, and
  // the event sent afterwards is not stored.
  later.SetAdjustEnable(true);
  later.StartAdjust();
  later.OutLog("after");
  EXPECT_FALSE(later.IsAdjustEnable());
  EXPECT_TRUE(StoredTokens().empty());
}

TEST_F(AdjustControllerTest, PromptAnswersAreRecordedOnTheMainThreadAndPassedOnRaw) {
  struct Case {
    int answer;
    Status expected;
  };
  // 7 and -1 are no known status, so the result stays None, yet the listener gets the raw number
  // and the prompt counts as completed.
  for (const Case c : {Case{2, Status::Denied}, Case{3, Status::Authorized}, Case{0, Status::NotDetermined},
                       Case{7, Status::None}, Case{-1, Status::None}}) {
    SCOPED_TRACE(c.answer);
    AdjustController& adjust = StartAdjustObject(c.answer);
    std::vector<std::int32_t> received;
    std::thread::id listenerThread;
    engine::Listener<std::int32_t> listener;
    listener += [&](std::int32_t status) {
      received.push_back(status);
      listenerThread = std::this_thread::get_id();
    };
    adjust.ShowATTDialog(listener);
    ASSERT_TRUE(services->Attribution().WaitIdle(5.0));
    EXPECT_FALSE(adjust.IsTrackingAuthorizationCompletion()) << "not before the main thread has it";
    Frame();
    EXPECT_TRUE(adjust.IsTrackingAuthorizationCompletion());
    EXPECT_EQ(adjust.ATTStatusResult(), c.expected);
    EXPECT_EQ(received, std::vector<std::int32_t>{c.answer});
    EXPECT_EQ(listenerThread, std::this_thread::get_id());
    EXPECT_EQ(services->Attribution().LastPromptReceiver(), "Adjust");
    engine::Destroy(adjust.Owner());
    Frame();
  }
}

// The handler is called directly, without a prompt. 3 gives Authorized, 7 changes nothing and 1
// then gives Restricted, so a bad answer neither clears the result nor blocks a later one.
TEST_F(AdjustControllerTest, AnInvalidAnswerKeepsTheLastValidResult) {
  AdjustController& adjust = StartAdjustObject();
  adjust.OnTrackingAuthorizationCompletion(3);
  adjust.OnTrackingAuthorizationCompletion(7);
  EXPECT_EQ(adjust.ATTStatusResult(), Status::Authorized);
  EXPECT_TRUE(adjust.IsTrackingAuthorizationCompletion());
  adjust.OnTrackingAuthorizationCompletion(1);
  EXPECT_EQ(adjust.ATTStatusResult(), Status::Restricted);
}

TEST_F(AdjustControllerTest, WithoutASettingsComponentStartingIsRefusedWithAnError) {
  StartServices();
  AdjustController& adjust = Add<AdjustController>("Bare");
  LogRecorder log;
  adjust.StartAdjust();
  EXPECT_FALSE(adjust.IsStarted());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Bare has no AttributionSettings"));
  EXPECT_EQ(services->Attribution().StartCount(), 0);
}

}  // namespace
