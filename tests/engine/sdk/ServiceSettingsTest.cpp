#include <gmock/gmock.h>

#include <string>

#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PlatformTestSupport.h"
#include "engine/sdk/ServiceSettings.h"

namespace {

using engine::AdErrorCode;
using engine::AdOutcome;
using engine::LogLevel;
using engine::LogRecorder;
using engine::ServiceSettings;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

const char* const kPackaged = SQUADSURGE_SOURCE_DIR "/assets/Config/services.json";

// The secrets of a settings object, as text, to check that no log line holds one.
std::vector<std::string> Secrets(const ServiceSettings& settings) {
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
      if (!secret.empty()) {
        EXPECT_THAT(line.text, ::testing::Not(HasSubstr(secret)));
      }
    }
  }
}

TEST(ServiceSettings, ThePackagedFileSetsEverySecretAndLogsOnlyThatTheyAreSet) {
  LogRecorder log;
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
  EXPECT_THAT(settings.ads.interstitial.loadScript, ElementsAre(AdOutcome{false, AdErrorCode::Timeout}));
  EXPECT_EQ(settings.attribution.appToken, "localtoken");
}

TEST(ServiceSettings, LoadReadsTheOverrideFromTheDataFolder) {
  engine::test::TempDir dataDir;
  engine::Paths::SetPersistentDataDir(dataDir.Path());
  dataDir.Write("services.json", R"({"analytics": {"desktop": {"dependencyStatus": 3}}})");
  const ServiceSettings settings = ServiceSettings::Load();
  engine::Paths::SetPersistentDataDir({});
  EXPECT_EQ(settings.analytics.dependencyStatus, 3);
  EXPECT_FALSE(settings.ads.sdkKey.empty()) << "the rest still comes from the packaged file";
}

struct BadValueCase {
  const char* json;
  const char* key;
};

class ServiceSettingsBadValue : public ::testing::TestWithParam<BadValueCase> {};

TEST_P(ServiceSettingsBadValue, IsWarnedWithFileAndKeyAndTheDefaultStays) {
  LogRecorder log;
  const ServiceSettings settings = ServiceSettings::FromJsonText(GetParam().json, "test.json");
  const ServiceSettings defaults;
  EXPECT_TRUE(log.Contains(LogLevel::Warning, std::string("[ServiceSettings] test.json: ") + GetParam().key))
      << ::testing::PrintToString(log.Lines());
  EXPECT_EQ(settings.ads.interstitial.fillRate, defaults.ads.interstitial.fillRate);
  EXPECT_EQ(settings.ads.seed, defaults.ads.seed);
  EXPECT_EQ(settings.ads.sdkKey, defaults.ads.sdkKey);
  EXPECT_EQ(settings.ads.interstitial.failureCodes, defaults.ads.interstitial.failureCodes);
  EXPECT_EQ(settings.ads.interstitial.displayFailureCode, defaults.ads.interstitial.displayFailureCode);
  EXPECT_EQ(settings.analytics.fetchTimeoutSeconds, defaults.analytics.fetchTimeoutSeconds);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ServiceSettingsBadValue,
    ::testing::Values(BadValueCase{R"({"ads": {"desktop": {"interstitial": {"fillRate": 1.5}}}})",
                                   "ads.desktop.interstitial.fillRate"},
                      BadValueCase{R"({"ads": {"desktop": {"interstitial": {"fillRate": "high"}}}})",
                                   "ads.desktop.interstitial.fillRate"},
                      BadValueCase{R"({"ads": {"desktop": {"seed": -4}}})", "ads.desktop.seed"},
                      BadValueCase{R"({"ads": {"sdkKey": 12}})", "ads.sdkKey"},
                      BadValueCase{R"({"ads": {"desktop": "fast"}})", "ads.desktop"},
                      BadValueCase{R"({"ads": {"desktop": {"interstitial": {"failureCodes": ["Bored"]}}}})",
                                   "ads.desktop.interstitial.failureCodes"},
                      BadValueCase{
                          R"({"ads": {"desktop": {"interstitial": {"displayFailureCode": "Oops"}}}})",
                          "ads.desktop.interstitial.displayFailureCode"},
                      BadValueCase{R"({"analytics": {"desktop": {"fetchTimeoutSeconds": 0}}})",
                                   "analytics.desktop.fetchTimeoutSeconds"}));

TEST(ServiceSettings, ScriptsSkipUnknownWordsAndKeepTheRest) {
  LogRecorder log;
  const ServiceSettings settings = ServiceSettings::FromJsonText(
      R"({"ads": {"desktop": {"interstitial": {"loadScript": ["NoFill", "Maybe", 3, "Fill"],
                                              "displayScript": ["Display", "DisplayFailed"]}}}})",
      "test.json");
  EXPECT_THAT(settings.ads.interstitial.loadScript,
              ElementsAre(AdOutcome{false, AdErrorCode::NoFill}, AdOutcome{true, AdErrorCode::Unspecified}));
  EXPECT_THAT(
      settings.ads.interstitial.displayScript,
      ElementsAre(AdOutcome{true, AdErrorCode::Unspecified}, AdOutcome{false, AdErrorCode::DisplayFailed}));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "ads.desktop.interstitial.loadScript: \"Maybe\""));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "ads.desktop.interstitial.loadScript[2]: expected a string"));
}

TEST(ServiceSettings, UnreadableFilesAreErrorsNamingThemAndMissingSecretsAreWarned) {
  engine::test::TempDir dir;
  const auto broken = dir.Write("services.json", "{ \"ads\": ");
  LogRecorder log;
  const ServiceSettings fromBroken = ServiceSettings::LoadFiles(broken, std::nullopt);
  EXPECT_TRUE(log.Contains(LogLevel::Error, broken.string() + " is not valid JSON"));
  EXPECT_TRUE(fromBroken.ads.sdkKey.empty());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "[ServiceSettings] ads.sdkKey is missing"));
  log.Clear();
  ServiceSettings::LoadFiles(dir.Path() / "absent.json", std::nullopt);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "absent.json"));
  log.Clear();
  ServiceSettings::FromJsonText("[1, 2]", "list.json");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "list.json does not hold a JSON object"));
}

}  // namespace
