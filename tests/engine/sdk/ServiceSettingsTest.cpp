/*
 * Checks how service settings are built from JSON: a packaged file is read first and an optional
 * override is laid over it key by key. A value that cannot be used costs a warning naming its file
 * and key and leaves the default in place, while a file that cannot be used at all is an error and
 * loading goes on without it. Each test that looks at messages creates a LogRecorder before it
 * loads, then compares both the settings and the recorded lines. Secrets must not appear in those
 * lines, only whether they are set.
 */
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PlatformTestSupport.h"
#include "engine/sdk/ServiceSettings.h"
#include "support/SpecialFiles.h"

namespace {

using engine::AdErrorCode;
using engine::AdOutcome;
using engine::LogLevel;
using engine::LogRecorder;
using engine::ServiceSettings;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Adjacent literals are joined at compile time, so the macro has to expand to a string literal
// itself.
const char* const kPackaged = SQUADSURGE_SOURCE_DIR "/assets/Config/services.json";

// The secrets of a settings object, as text, to check that no log line holds one.
std::vector<std::string> Secrets(const ServiceSettings& settings) {
  // Both the check that secrets are set and the check that they stay out of the log walk this
  // list, so a new secret is covered only once it is added here.
  return {settings.ads.sdkKey,
          settings.ads.interstitialAdUnitIdAndroid,
          settings.ads.interstitialAdUnitIdIos,
          settings.ads.bannerAdUnitIdAndroid,
          settings.ads.bannerAdUnitIdIos,
          settings.analytics.remoteConfigUrl,
          settings.attribution.appToken};
}

void ExpectNoSecretLogged(const LogRecorder& log, const ServiceSettings& settings) {
  for (const LogRecorder::Line& line : log.Lines()) {
    for (const std::string& secret : Secrets(settings)) {
      // An empty string is a substring of every line, so an unset secret would fail the check
      // below on any log at all.
      if (!secret.empty()) {
        EXPECT_THAT(line.text, ::testing::Not(HasSubstr(secret)));
      }
    }
  }
}

TEST(ServiceSettings, ThePackagedFileSetsEverySecretAndLogsOnlyThatTheyAreSet) {
  LogRecorder log;
  // With no override, the values and the messages can come from the packaged file alone.
  const ServiceSettings settings = ServiceSettings::LoadFiles(kPackaged, std::nullopt);
  for (const std::string& secret : Secrets(settings)) EXPECT_FALSE(secret.empty());
  EXPECT_TRUE(log.Texts(LogLevel::Warning).empty()) << ::testing::PrintToString(log.Lines());
  EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
  EXPECT_THAT(log.Texts(LogLevel::Info), ::testing::Contains("[ServiceSettings] ads.sdkKey is set"));
  EXPECT_THAT(log.Texts(LogLevel::Info),
              ::testing::Contains("[ServiceSettings] attribution.appToken is set"));
  ExpectNoSecretLogged(log, settings);
  EXPECT_EQ(settings.analytics.dependencyStatus, 0);
  EXPECT_GT(settings.ads.autoCloseFrames, 0);
}

TEST(ServiceSettings, TheDataFolderFileOverridesKeyByKey) {
  engine::test::TempDir dir;
  // Sets more keys than the override does, so the checks can tell a merge of nested objects from a
  // replacement of the whole ads block.
  const auto packaged = dir.Write("packaged.json", R"({
    "ads": {"sdkKey": "packaged-key", "desktop": {"seed": 1, "countryCode": "US",
            "interstitial": {"fillRate": 0.5, "loadScript": ["Fill", "NoFill"]}}},
    "attribution": {"appToken": "packagedtoken"}})");
  const auto override = dir.Write("services.json", R"({
    "ads": {"desktop": {"seed": 7, "interstitial": {"loadScript": ["Timeout"]}}},
    "attribution": {"appToken": "localtoken"}})");
  const ServiceSettings settings = ServiceSettings::LoadFiles(packaged, override);
  EXPECT_EQ(settings.ads.sdkKey, "packaged-key");
  EXPECT_EQ(settings.ads.seed, 7u);
  EXPECT_EQ(settings.ads.countryCode, "US");
  EXPECT_EQ(settings.ads.interstitial.fillRate, 0.5);
  // Objects are merged but arrays are replaced as a whole: the packaged script of two entries
  // gives way to the single Timeout rather than being extended by it.
  EXPECT_THAT(settings.ads.interstitial.loadScript, ElementsAre(AdOutcome{false, AdErrorCode::Timeout}));
  EXPECT_EQ(settings.attribution.appToken, "localtoken");
}

TEST(ServiceSettings, LoadReadsTheOverrideFromTheDataFolder) {
  engine::test::TempDir dataDir;
  // Load takes no paths, so the test steers it through this static setting.
  engine::Paths::SetPersistentDataDir(dataDir.Path());
  dataDir.Write("services.json", R"({"analytics": {"desktop": {"dependencyStatus": 3}}})");
  const ServiceSettings settings = ServiceSettings::Load();
  // The setting would outlast this test and send later loads to its temporary folder, so it is
  // cleared before the checks.
  engine::Paths::SetPersistentDataDir({});
  EXPECT_EQ(settings.analytics.dependencyStatus, 3);
  EXPECT_FALSE(settings.ads.sdkKey.empty()) << "the rest still comes from the packaged file";
}

struct BadValueCase {
  const char* json;
  // Matched directly after the file name in the warning. It may run on into the reason, as the
  // bannerRefreshSeconds case does to pin the wording of the limit.
  const char* key;
};

class ServiceSettingsBadValue : public ::testing::TestWithParam<BadValueCase> {};

TEST_P(ServiceSettingsBadValue, IsWarnedWithFileAndKeyAndTheDefaultStays) {
  LogRecorder log;
  const ServiceSettings settings = ServiceSettings::FromJsonText(GetParam().json, "test.json");
  // Expected values come from a default-constructed object, so a changed default needs no edit
  // here.
  const ServiceSettings defaults;
  EXPECT_TRUE(log.Contains(LogLevel::Warning, std::string("[ServiceSettings] test.json: ") + GetParam().key))
      << ::testing::PrintToString(log.Lines());
  // Every case runs through all of these comparisons. A case for a field not compared here would
  // prove its warning but not that the default stayed.
  EXPECT_EQ(settings.ads.interstitial.fillRate, defaults.ads.interstitial.fillRate);
  EXPECT_EQ(settings.ads.seed, defaults.ads.seed);
  EXPECT_EQ(settings.ads.sdkKey, defaults.ads.sdkKey);
  EXPECT_EQ(settings.ads.interstitial.failureCodes, defaults.ads.interstitial.failureCodes);
  EXPECT_EQ(settings.ads.interstitial.displayFailureCode, defaults.ads.interstitial.displayFailureCode);
  EXPECT_EQ(settings.analytics.fetchTimeoutSeconds, defaults.analytics.fetchTimeoutSeconds);
  EXPECT_EQ(settings.ads.bannerRefreshSeconds, defaults.ads.bannerRefreshSeconds);
}

// The cases cover a number out of range (1.5), a wrong type ("high", or 12 for a key), a negative
// seed, a string where an object belongs, unknown words and a zero time-out.
INSTANTIATE_TEST_SUITE_P(
    Cases, ServiceSettingsBadValue,
    ::testing::Values(
        BadValueCase{R"({"ads": {"desktop": {"interstitial": {"fillRate": 1.5}}}})",
                     "ads.desktop.interstitial.fillRate"},
        BadValueCase{R"({"ads": {"desktop": {"interstitial": {"fillRate": "high"}}}})",
                     "ads.desktop.interstitial.fillRate"},
        BadValueCase{R"({"ads": {"desktop": {"seed": -4}}})", "ads.desktop.seed"},
        BadValueCase{R"({"ads": {"sdkKey": 12}})", "ads.sdkKey"},
        BadValueCase{R"({"ads": {"desktop": "fast"}})", "ads.desktop"},
        BadValueCase{R"({"ads": {"desktop": {"interstitial": {"failureCodes": ["Bored"]}}}})",
                     "ads.desktop.interstitial.failureCodes"},
        BadValueCase{R"({"ads": {"desktop": {"interstitial": {"displayFailureCode": "Oops"}}}})",
                     "ads.desktop.interstitial.displayFailureCode"},
        BadValueCase{R"({"analytics": {"desktop": {"fetchTimeoutSeconds": 0}}})",
                     "analytics.desktop.fetchTimeoutSeconds"},
        // with an instant banner load, a tiny refresh floods the stand-in with loads
        BadValueCase{
            R"({"ads": {"desktop": {"bannerRefreshSeconds": 1e-9, "banner": {"loadLatencySeconds": 0}}}})",
            "ads.desktop.bannerRefreshSeconds: must be 0 (never) or at least 1 s"}));

TEST(ServiceSettings, ScriptsSkipUnknownWordsAndKeepTheRest) {
  LogRecorder log;
  const ServiceSettings settings = ServiceSettings::FromJsonText(
      R"({"ads": {"desktop": {"interstitial": {"loadScript": ["NoFill", "Maybe", 3, "Fill"],
                                              "displayScript": ["Display", "DisplayFailed"]}}}})",
      "test.json");
  // Entries 1 ("Maybe") and 2 (the number 3) drop out, and entries 0 and 3 move together in their
  // old order. A success carries the code Unspecified.
  EXPECT_THAT(settings.ads.interstitial.loadScript,
              ElementsAre(AdOutcome{false, AdErrorCode::NoFill}, AdOutcome{true, AdErrorCode::Unspecified}));
  EXPECT_THAT(
      settings.ads.interstitial.displayScript,
      ElementsAre(AdOutcome{true, AdErrorCode::Unspecified}, AdOutcome{false, AdErrorCode::DisplayFailed}));
  // An unknown word is quoted in the warning, whereas an entry that is not a string is named by
  // its index, counted from 0 in the script as written.
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "ads.desktop.interstitial.loadScript: \"Maybe\""));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "ads.desktop.interstitial.loadScript[2]: expected a string"));
}

TEST(ServiceSettings, UnreadableFilesAreErrorsNamingThemAndMissingSecretsAreWarned) {
  engine::test::TempDir dir;
  // The text breaks off after the colon, so parsing fails as a whole and no key is taken from it.
  const auto broken = dir.Write("services.json", "{ \"ads\": ");
  LogRecorder log;
  const ServiceSettings fromBroken = ServiceSettings::LoadFiles(broken, std::nullopt);
  EXPECT_TRUE(log.Contains(LogLevel::Error, broken.string() + " is not valid JSON"));
  EXPECT_TRUE(fromBroken.ads.sdkKey.empty());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "[ServiceSettings] ads.sdkKey is missing"));
  // Each load is judged by its own messages; without clearing, a line from the load before could
  // satisfy the next check.
  log.Clear();
  ServiceSettings::LoadFiles(dir.Path() / "absent.json", std::nullopt);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "absent.json"));
  log.Clear();
  // Valid JSON, yet an array at the top level has no keys to look up, so it is refused with a
  // message of its own.
  ServiceSettings::FromJsonText("[1, 2]", "list.json");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "list.json does not hold a JSON object"));
}

// What a hostile services.json looks like: a folder, a FIFO, a huge or a deeply nested file.
TEST(ServiceSettings, AnOverrideThatIsNotAUsableFileIsAnErrorNamingItAndThePackagedSettingsStay) {
  engine::test::TempDir dir;
  const auto packaged = dir.Write("packaged.json", R"({"ads": {"sdkKey": "packaged-key"}})");
  // 300000 opening and as many closing brackets make about 600000 bytes, which stays below the
  // limit of 1048576. The file therefore passes the size check and has to be refused for its
  // depth.
  const std::string deep = std::string(300000, '[') + std::string(300000, ']');
  struct Case {
    std::string name;
    // Creates the unusable file or folder at the given path and returns the path to load.
    std::function<std::filesystem::path(const std::filesystem::path&)> make;
    // A part of the error message, which shows that the load failed for the intended reason and
    // not for another one.
    std::string says;
  };
  const std::vector<Case> cases{
      {"folder",
       [](const auto& path) {
         std::filesystem::create_directories(path);
         return path;
       },
       "is a folder, not a regular file"},
      {"fifo", [](const auto& path) { return testsupport::MakeFifo(path); }, "is a FIFO, not a regular file"},
      {"huge",
       [](const auto& path) {
         // The temporary stream closes at the end of this statement, so its byte is written before
         // the file is resized.
         std::ofstream(path).put('{');
         // Growing the file avoids writing 50 MiB (52428800 bytes) by hand; the size alone has to
         // be enough for the refusal.
         std::filesystem::resize_file(path, 50 * 1024 * 1024);
         return path;
       },
       "over the 1048576 byte limit"},
      {"deep",
       [&](const auto& path) { return dir.Write(path.filename(), R"({"ads": {"x": )" + deep + "}}"); },
       "nests deeper than 32 levels"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The case name is part of the file name, so the cases can share one folder without meeting
    // each other's leftovers.
    const auto override = c.make(dir.Path() / (c.name + "-services.json"));
    LogRecorder log;
    ServiceSettings settings;
    // Opening a FIFO for reading can block until someone opens it for writing, so the load runs
    // under a helper that reports whether it ended by itself.
    EXPECT_TRUE(testsupport::EndsWithoutWaitingOn(
        override, [&] { settings = ServiceSettings::LoadFiles(packaged, override); }));
    EXPECT_TRUE(log.Contains(LogLevel::Error, override.string())) << ::testing::PrintToString(log.Lines());
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.says)) << ::testing::PrintToString(log.Lines());
    EXPECT_EQ(settings.ads.sdkKey, "packaged-key");
    // the same file as the packaged one: the services run without configuration
    log.Clear();
    EXPECT_TRUE(testsupport::EndsWithoutWaitingOn(
        override, [&] { settings = ServiceSettings::LoadFiles(override, std::nullopt); }));
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.says)) << ::testing::PrintToString(log.Lines());
    // The load assigns a whole new object, so the key from the round before must be gone as well.
    EXPECT_EQ(settings.ads.sdkKey, "");
  }
}

}  // namespace
