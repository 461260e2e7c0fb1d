// Ends headless runs of the real executable at every frame of the first 120 (and at 0, right
// after start-up), on a first start and with a stored consent, with the bot playing: each run
// must exit 0 in time, leave a report and a readable user-data file, and keep every save it
// accepted. The frames cover start-up, the consent (a save asked for in its last frame) and the
// start of the main game's map load.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "AppProcess.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
constexpr int kLastFrame = 120;
constexpr const char* kStoredConsent =
    R"({"consentPrivacyPolicyVersion": 1, "isTrackingEnable": true, "isDoNotSellMyInformation": false,
        "isSoundEnable": true, "isVibrationEnable": true, "country": "US"})";

std::optional<nlohmann::json> ReadJson(const fs::path& file) {
  std::ifstream in(file);
  if (!in) return std::nullopt;
  nlohmann::json value = nlohmann::json::parse(in, nullptr, false);
  if (value.is_discarded()) return std::nullopt;
  return value;
}

// The consent version in the run's user-data file; nothing when the file is missing or broken.
std::optional<int> StoredConsentVersion(const fs::path& dataDir) {
  const auto data = ReadJson(dataDir / "Save" / "user_data.json");
  if (!data || !data->is_object() || !data->contains("consentPrivacyPolicyVersion")) return std::nullopt;
  return (*data)["consentPrivacyPolicyVersion"].get<int>();
}

// The frame in which the consent was given: the frame before the first save that starts after
// the first scene change is done.
std::optional<int> ConsentSaveFrame(const fs::path& reportFile) {
  const auto report = ReadJson(reportFile);
  if (!report) return std::nullopt;
  bool preloadShown = false;
  for (const auto& line : (*report)["log"]) {
    const std::string text = line["text"];
    if (text == "[SceneManager] シーン切り替え done") preloadShown = true;
    if (preloadShown && text == "[GDDBuilder] user_data save start") return line["frame"].get<int>() - 1;
  }
  return std::nullopt;
}

struct Sweep {
  testsupport::TempFolder folder;
  std::vector<fs::path> dataDirs;
  std::vector<apprun::ProcessResult> results;

  fs::path Report(int frame) const { return dataDirs[frame].parent_path() / "report.json"; }
};

// Runs frames 0..kLastFrame, each in a data folder of its own, prepared by `prepare`.
void RunSweep(Sweep& sweep, void (*prepare)(const fs::path& dataDir)) {
  std::vector<apprun::Launch> launches;
  for (int frame = 0; frame <= kLastFrame; ++frame) {
    const fs::path runDir = sweep.folder.Path() / std::to_string(frame);
    sweep.dataDirs.push_back(runDir / "data");
    fs::create_directories(sweep.dataDirs.back() / "Save");
    prepare(sweep.dataDirs.back());
    apprun::Launch launch;
    launch.args = {"--headless", "--quiet",    "--seed",       "7", "--autoplay", "--frames", std::to_string(frame),
                   "--persistent", sweep.dataDirs.back().string(), "--report", (runDir / "report.json").string()};
    launch.timeoutSeconds = 60;
    launches.push_back(std::move(launch));
  }
  sweep.results = apprun::RunAll(launches);
}

// Every run ended by itself with exit 0 and wrote a report of exactly its frames.
void ExpectCleanEnds(const Sweep& sweep, const char* kind) {
  for (int frame = 0; frame <= kLastFrame; ++frame) {
    const apprun::ProcessResult& result = sweep.results[frame];
    SCOPED_TRACE(std::string(kind) + " ended at frame " + std::to_string(frame));
    EXPECT_FALSE(result.timedOut) << "hung at exit";
    EXPECT_EQ(result.signal, 0) << result.output;
    EXPECT_EQ(result.exitCode, 0) << result.output;
    const auto report = ReadJson(sweep.Report(frame));
    ASSERT_TRUE(report) << "no readable report";
    EXPECT_EQ((*report)["frames"], frame);
  }
}

TEST(ShutdownAtAnyFrameTest, FirstStartKeepsTheConsentFromTheFrameItIsGivenOn) {
  Sweep sweep;
  RunSweep(sweep, [](const fs::path&) {});
  ExpectCleanEnds(sweep, "first start");

  // The longest run's log shows the consent's save: headless runs hold a save asked for in a
  // frame until the start of the next one, so the bot's OK was pressed in the frame before. Every
  // run ended in that frame or later must have the consent in its file.
  const std::optional<int> consentFrame = ConsentSaveFrame(sweep.Report(kLastFrame));
  ASSERT_TRUE(consentFrame) << "the bot never agreed within " << kLastFrame << " frames";
  ASSERT_GT(*consentFrame, 1);
  for (int frame = 0; frame <= kLastFrame; ++frame) {
    const std::optional<int> version = StoredConsentVersion(sweep.dataDirs[frame]);
    if (frame < *consentFrame) {
      EXPECT_NE(version, 1) << "frame " << frame;
    } else {
      EXPECT_EQ(version, 1) << "the consent given in frame " << *consentFrame << " is lost when the run ends at "
                            << frame;
    }
  }
}

TEST(ShutdownAtAnyFrameTest, StoredConsentSurvivesAnEndAtEveryFrame) {
  Sweep sweep;
  RunSweep(sweep, [](const fs::path& dataDir) { std::ofstream(dataDir / "Save" / "user_data.json") << kStoredConsent; });
  ExpectCleanEnds(sweep, "stored consent");
  for (int frame = 0; frame <= kLastFrame; ++frame) {
    EXPECT_EQ(StoredConsentVersion(sweep.dataDirs[frame]), 1) << "frame " << frame;
  }
}

}  // namespace
