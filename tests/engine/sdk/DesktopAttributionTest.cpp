/*
 * Drives DesktopAttribution through its public calls and checks what it leaves on disk, in the log
 * and in its callbacks. Each test has one data folder, on which the fixture can destroy the client
 * and build a new one, so a second run of the app finds the files of the first. Tracked events and
 * answers are handled behind the caller's back, so the tests wait for the client to go idle before
 * they read either.
 */
#include <gmock/gmock.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/platform/PlatformTestSupport.h"
#include "engine/sdk/DesktopAttribution.h"
#include "engine/sdk/SdkTestSupport.h"
#include "support/SpecialFiles.h"

namespace {

using engine::AttributionConfig;
using engine::AttributionEnvironment;
using engine::AttributionLogLevel;
using engine::DesktopAttribution;

// Expects one JSON object per line. A blank or cut-off line makes the parse throw, and a missing
// token is a null that does not convert to a string, so a damaged store fails the test.
std::vector<std::string> StoredTokens(const std::filesystem::path& path) {
  std::vector<std::string> tokens;
  std::istringstream in(engine::test::ReadFile(path));
  for (std::string line; std::getline(in, line);) tokens.push_back(nlohmann::json::parse(line)["eventToken"]);
  return tokens;
}

AttributionConfig Production(AttributionLogLevel level = AttributionLogLevel::Suppress) {
  return AttributionConfig{"testtoken", AttributionEnvironment::Production, true, level};
}

class DesktopAttributionTest : public ::testing::Test {
 protected:
  void Make(int answer = 3) {
    // The old client goes before the new one is built. A plain assignment would build first and
    // have two clients on the same files for a moment.
    attribution.reset();
    attribution = std::make_unique<DesktopAttribution>(sdktest::InstantAttribution(answer),
                                                       DesktopAttribution::Options{dataDir.Path(), {}});
  }
  std::vector<std::string> Stored() {
    // EXPECT, because ASSERT returns without a value and so cannot be used in a function that
    // returns one.
    EXPECT_TRUE(attribution->WaitIdle(5.0));
    return StoredTokens(attribution->EventStorePath());
  }

  // Declared before the client, so destroyed after it.
  engine::test::TempDir dataDir;
  std::unique_ptr<DesktopAttribution> attribution;
};

TEST_F(DesktopAttributionTest, EventsAreStoredOnlyWhileStartedAndEnabled) {
  Make();
  attribution->TrackEvent("before_start");
  attribution->Start(Production());
  attribution->TrackEvent("tok1");
  attribution->SetEnabled(false);
  attribution->TrackEvent("while_disabled");
  attribution->SetEnabled(true);
  attribution->TrackEvent("tok2");
  // Sent while started and enabled, so the empty token is the only reason to drop it.
  attribution->TrackEvent("");
  EXPECT_THAT(Stored(), ::testing::ElementsAre("tok1", "tok2"));
}

TEST_F(DesktopAttributionTest, TheEnableSwitchIsKeptAcrossRuns) {
  Make();
  EXPECT_TRUE(attribution->IsEnabled()) << "enabled until switched off";
  // Nothing waits for idle before the next Make(), so the switch has to be on disk by the time the
  // old client is gone.
  attribution->SetEnabled(false);
  Make();
  EXPECT_FALSE(attribution->IsEnabled());
  attribution->SetEnabled(true);
  Make();
  EXPECT_TRUE(attribution->IsEnabled());
}

TEST_F(DesktopAttributionTest, AStateThatIsNotAUsableFileIsWarnedAboutAndTrackingStartsEnabled) {
  namespace fs = std::filesystem;
  // Spelled out because the first plant is laid before any client exists to ask for its path.
  const fs::path state = dataDir.Path() / "Services" / "attribution_state.json";
  // Valid JSON of 2025 bytes, below the 4096 byte limit, so only the nesting can be the reason to
  // refuse it. If it were read, tracking would start disabled.
  const std::string deep =
      R"({"enabled": false, "x": )" + std::string(1000, '[') + std::string(1000, ']') + "}";
  // Each pair holds the words the warning must contain and the step that puts the obstacle in
  // place.
  const std::vector<std::pair<std::string, std::function<void()>>> plants{
      {"is a folder", [&] { fs::create_directories(state); }},
      {"is a FIFO", [&] { testsupport::MakeFifo(state); }},
      {"over the 4096 byte limit",
       [&] {
         // The file must exist before it can be resized. The shift is done in uintmax_t because 2
         // GiB does not fit a 32-bit int.
         dataDir.Write(state.lexically_relative(dataDir.Path()), R"({"enabled": false})");
         fs::resize_file(state, std::uintmax_t{2} << 30);  // sparse: never read
       }},
      {"nested deeper than 8 levels", [&] { dataDir.Write(state.lexically_relative(dataDir.Path()), deep); }},
  };
  for (const auto& [says, plant] : plants) {
    SCOPED_TRACE(says);
    fs::remove_all(state);
    plant();
    // A new recorder each round, so a warning from the round before cannot satisfy the checks.
    engine::LogRecorder log;
    // Opening a FIFO for reading normally blocks until a writer comes, so a client that just
    // opened the path would hang here.
    EXPECT_TRUE(testsupport::EndsWithoutWaitingOn(state, [&] { Make(); }));
    EXPECT_TRUE(attribution->IsEnabled());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, state.string()))
        << ::testing::PrintToString(log.Lines());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, says)) << ::testing::PrintToString(log.Lines());
  }
}

TEST_F(DesktopAttributionTest, ForgettingErasesTheStoreAndStopsTrackingForGood) {
  Make();
  attribution->Start(Production());
  attribution->TrackEvent("tok1");
  attribution->GdprForgetMe();  // queued behind the write, so the erase wins
  ASSERT_TRUE(attribution->WaitIdle(5.0));
  EXPECT_FALSE(std::filesystem::exists(attribution->EventStorePath()));
  EXPECT_EQ(nlohmann::json::parse(engine::test::ReadFile(attribution->StatePath())),
            (nlohmann::json{{"forgotten", true}}))
      << "the mark is all that is kept";
  attribution->SetEnabled(true);
  attribution->TrackEvent("tok2");
  EXPECT_FALSE(attribution->IsEnabled());
  Make();
  EXPECT_TRUE(attribution->IsForgotten());
  attribution->Start(Production());
  attribution->TrackEvent("tok3");
  // Without the wait, the missing store could just mean that a write was still queued.
  ASSERT_TRUE(attribution->WaitIdle(5.0));
  EXPECT_FALSE(std::filesystem::exists(attribution->EventStorePath()));
}

TEST_F(DesktopAttributionTest, StartingNeedsATokenAndHonoursTheLogLevel) {
  Make();
  engine::LogRecorder log;
  attribution->Start(
      AttributionConfig{"", AttributionEnvironment::Production, true, AttributionLogLevel::Info});
  EXPECT_EQ(attribution->StartCount(), 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "the app token is missing"));
  // Drops the error above, so that the count of 0 speaks for the two suppressed starts alone.
  log.Clear();
  attribution->Start(Production());
  attribution->Start(Production());
  EXPECT_EQ(attribution->StartCount(), 2) << "no guard against starting twice";
  EXPECT_EQ(log.Count(), 0u) << "suppressed";
  attribution->Start(Production(AttributionLogLevel::Info));
  EXPECT_TRUE(
      log.Contains(engine::LogLevel::Info, "[DesktopAttribution] started in the production environment"));
  ASSERT_TRUE(attribution->LastConfig());
  EXPECT_EQ(attribution->LastConfig()->appToken, "testtoken");
}

TEST_F(DesktopAttributionTest, ThePromptAnswersTheConfiguredValueFromItsThread) {
  for (int answer : {0, 3, 7}) {
    Make(answer);
    sdktest::Recorded<int> answers;
    sdktest::Recorded<std::thread::id> threads;
    attribution->RequestTrackingAuthorization("AdjustObject", [&](int status) {
      answers.Add(status);
      threads.Add(std::this_thread::get_id());
    });
    ASSERT_TRUE(attribution->WaitIdle(5.0));
    EXPECT_THAT(answers.Values(), ::testing::ElementsAre(answer));
    // If no answer came, at(0) throws instead of reading past the end, since the EXPECT before it
    // does not stop the test.
    EXPECT_NE(threads.Values().at(0), std::this_thread::get_id());
    EXPECT_EQ(attribution->LastPromptReceiver(), "AdjustObject");
  }
}

}  // namespace
