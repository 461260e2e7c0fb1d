// What a tester's script sees from the real executable: exit codes and the reasons printed for
// them (under --quiet too), runs launched from another scene, and the report's log entries.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "AppProcess.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// The saved user data of a player who has already answered the consent, for runs that should count
// as a later start.
constexpr const char* kStoredConsent =
    R"({"consentPrivacyPolicyVersion": 1, "isTrackingEnable": true, "isDoNotSellMyInformation": false,
        "isSoundEnable": true, "isVibrationEnable": true, "country": "US"})";

nlohmann::json ReadJson(const fs::path& file) {
  std::ifstream in(file);
  // With exceptions turned off, a missing or malformed file gives a discarded value, which callers
  // detect with is_object().
  return nlohmann::json::parse(in, nullptr, false);
}

std::vector<std::string> Quiet(std::vector<std::string> args) {
  // Placed before the caller's own arguments; the fixed seed keeps the runs repeatable.
  args.insert(args.begin(), {"--headless", "--quiet", "--seed", "7"});
  return args;
}

// The exit codes differ by stage: 2 when the command line is refused, 1 when a run cannot start or
// the bot cannot play. A run cut short by its own frame limit did what was asked and gives 0,
// though it still prints why no stage was finished.
TEST(RunOutcomeTest, ARunThatCannotDoWhatWasAskedExitsNonZeroAndSaysWhy) {
  testsupport::TempFolder folder;
  // The step's key is deliberately unknown, so the script is valid JSON that the input reader must
  // reject.
  const fs::path script = folder.Write("script.json", R"({"steps": [{"frame": 3, "tapp": "Canvas/OK"}]})");
  const std::string data = (folder.Path() / "data").string();
  const struct {
    const char* name;
    apprun::Launch launch;
    int exitCode;
    const char* says;
  } cases[] = {
      {"an unusable data folder", {Quiet({"--frames", "10", "--persistent", "/proc/forbidden"})}, 1,
       "[App] the data folder /proc/forbidden cannot be used"},
      {"a rejected input script", {Quiet({"--frames", "10", "--persistent", data, "--input", script.string()})}, 1,
       "cannot start: [Input] input script"},
      {"a locale whose region cannot play", {Quiet({"--autoplay", "--persistent", data + "-c"}), "C.UTF-8"}, 1,
       "the bot played 0 of 1 stages: the can-not-play window is shown"},
      {"a missing content folder", {Quiet({"--content", "/nonexistent"})}, 2,
       "--content needs an existing folder, got \"/nonexistent\""},
      {"a frame limit shorter than the bot's stage", {Quiet({"--autoplay", "--frames", "30", "--persistent", data})}, 0,
       "the bot played 0 of 1 stages: the run reached its --frames or --until-seconds limit"},
  };
  // All launches are gathered first so that they can run side by side; results come back in the
  // same order, so index i fits both arrays.
  std::vector<apprun::Launch> launches;
  for (const auto& c : cases) launches.push_back(c.launch);
  const std::vector<apprun::ProcessResult> results = apprun::RunAll(launches);
  for (std::size_t i = 0; i < results.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(results[i].exitCode, cases[i].exitCode) << results[i].output;
    EXPECT_THAT(results[i].output, HasSubstr(cases[i].says));
  }
  // These two look further into the first two rows, so they depend on the order of the table.
  EXPECT_THAT(results[0].output, HasSubstr("squadsurge: cannot start:"));
  EXPECT_THAT(results[1].output, HasSubstr("unknown key \"tapp\""));
}

// Launched in a layer scene, the start-up still adds the resident scene and goes through the
// preload (the consent on a first start) to the one main game the bot plays.
TEST(RunOutcomeTest, ALaunchFromALayerSceneReachesTheMainGame) {
  testsupport::TempFolder folder;
  struct Case {
    std::string scene;
    bool stored;
  };
  // Both scenes are tried with and without stored consent, because a first start has an extra step
  // on the way to the main game.
  const std::vector<Case> cases = {{"MainGame", false}, {"MainGame", true}, {"Preload", false}, {"Preload", true}};
  std::vector<apprun::Launch> launches;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // Each run gets its own folder, so parallel runs do not overwrite each other's save data or
    // report.
    const fs::path run = folder.Path() / std::to_string(i);
    if (cases[i].stored) folder.Write(run / "data" / "Save" / "user_data.json", kStoredConsent);
    launches.push_back({Quiet({"--autoplay", "--scene", cases[i].scene, "--persistent", (run / "data").string(),
                               "--report", (run / "report.json").string()})});
  }
  const std::vector<apprun::ProcessResult> results = apprun::RunAll(launches);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE("--scene " + cases[i].scene + (cases[i].stored ? ", stored consent" : ", first start"));
    EXPECT_EQ(results[i].exitCode, 0) << results[i].output;
    const nlohmann::json report = ReadJson(folder.Path() / std::to_string(i) / "report.json");
    // Ends the test when the report is missing or unreadable, before its members are looked up.
    ASSERT_TRUE(report.is_object());
    // Exactly one game: a second entry would mean the main game was started twice, for example
    // once by the launch scene and once by the preload.
    ASSERT_EQ(report["game"].size(), 1u);
    EXPECT_TRUE(report["game"][0]["goalReached"]);
    int changesDone = 0;
    // The comparison adds 1 for each matching line and 0 otherwise. The text must equal the game's
    // own log line exactly.
    for (const auto& line : report["log"]) changesDone += line["text"] == "[SceneManager] シーン切り替え done";
    EXPECT_EQ(changesDone, 2) << "to the preload, then to the main game";
  }
}

TEST(RunOutcomeTest, EachReportLogEntryCarriesItsFrameAndGameTime) {
  testsupport::TempFolder folder;
  const fs::path report = folder.Path() / "report.json";
  // The fixed step makes game time predictable from the frame number: frame 4 must read 0.1
  // seconds.
  const apprun::ProcessResult result = apprun::Run(
      {Quiet({"--frames", "40", "--fixed-dt", "0.025", "--persistent", (folder.Path() / "data").string(), "--report",
              report.string()})});
  ASSERT_EQ(result.exitCode, 0) << result.output;
  const nlohmann::json log = ReadJson(report)["log"];
  // Without this, an empty log would pass the loop below unchecked.
  ASSERT_FALSE(log.empty());
  std::uint64_t previous = 0;
  for (const auto& entry : log) {
    ASSERT_TRUE(entry.contains("frame") && entry.contains("time") && entry.contains("level") && entry.contains("text"))
        << entry.dump();
    const std::uint64_t frame = entry["frame"];
    // Equal numbers are allowed, as several lines may be logged in one frame, but the order may
    // not run backwards.
    EXPECT_GE(frame, previous) << entry.dump();
    EXPECT_LE(frame, 40u);
    EXPECT_NEAR(entry["time"].get<double>(), 0.025 * static_cast<double>(frame), 1e-9) << entry.dump();
    previous = frame;
  }
  EXPECT_EQ(log.front()["frame"], 0) << "start-up lines come before the first frame";
  // After the loop this holds the last entry's frame, so entries all stamped with frame 0 would
  // fail here.
  EXPECT_GT(previous, 1u) << "the scene changes log in later frames";
}

}  // namespace
