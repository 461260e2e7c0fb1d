// Runs the game's executable with --screenshot (under Xvfb, like the render test) and checks that a
// screenshot run is reproducible: the same options give the same picture, and the same game, UI and
// analytics identifier as a headless run of as many frames.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

const fs::path kGame = fs::path(SQUADSURGE_BINARY_DIR) / "bin" / "squadsurge";
const fs::path kWork = fs::path(SQUADSURGE_BINARY_DIR) / "screenshot_runs";

class ScreenshotRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under xvfb-run)";
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = kWork / info->name();
    fs::remove_all(dir);
    fs::create_directories(dir);
  }

  // A player data folder holding consent from the United States (the game starts in the main
  // game) and an analytics identifier (made at random on a first start).
  fs::path ConsentedData(const std::string& name) const {
    const fs::path data = dir / name;
    fs::create_directories(data / "Save");
    fs::create_directories(data / "Services");
    std::ofstream(data / "Services" / "analytics_instance_id") << "5e1f0c2a-7b3d-4c8e-9a10-2b4c6d8e0f13\n";
    std::ofstream(data / "Save" / "user_data.json") << nlohmann::json{
        {"consentPrivacyPolicyVersion", 1}, {"isTrackingEnable", true}, {"isDoNotSellMyInformation", false},
        {"isSoundEnable", true},           {"isVibrationEnable", true}, {"country", "US"}}.dump();
    return data;
  }

  // Runs the game with `options` on fresh consented data; returns its report.
  nlohmann::json Run(const std::string& name, const std::string& options) const {
    const fs::path report = dir / (name + ".json");
    // A sanitizer build of the game: the GL driver, unloaded at exit, leaves allocations that
    // LeakSanitizer cannot name; these runs are about pictures and reports.
    const std::string command = "ASAN_OPTIONS=detect_leaks=0 LANG=en_US.UTF-8 '" + kGame.string() + "' --quiet --seed 7 --window 270x480 --persistent '" +
                                ConsentedData(name).string() + "' --report '" + report.string() + "' " + options +
                                " > '" + (dir / (name + ".out")).string() + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(report);
    return nlohmann::json::parse(in, nullptr, false);
  }

  static std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  fs::path dir;
};

TEST_F(ScreenshotRunTest, TheSettingsWindowShowsTheSameEveryRunAndAsHeadless) {
  const fs::path script = dir / "settings.json";
  std::ofstream(script) << R"({"steps": [{"frame": 60, "tap": "UICanvas/SettingButton"}]})";
  const std::string input = "--input '" + script.string() + "' ";
  const nlohmann::json first = Run("first", input + "--screenshot '" + (dir / "first.png").string() + "' --at-frame 120");
  const nlohmann::json second = Run("second", input + "--screenshot '" + (dir / "second.png").string() + "' --at-frame 120");
  const nlohmann::json headless = Run("headless", input + "--headless --frames 120");

  const std::string picture = Bytes(dir / "first.png");
  ASSERT_FALSE(picture.empty());
  EXPECT_TRUE(picture == Bytes(dir / "second.png")) << "two screenshot runs gave different pictures";
  ASSERT_TRUE(first.contains("ui"));
  EXPECT_EQ(first["ui"]["final"], second["ui"]["final"]);
  EXPECT_EQ(first["ui"]["final"], headless["ui"]["final"]);
  bool identifierShown = false;
  for (const auto& element : first["ui"]["final"]) {
    if (element.value("path", "").ends_with("/AppIdText"))
      identifierShown = element.value("text", "") == "5e1f0c2a-7b3d-4c8e-9a10-2b4c6d8e0f13";
  }
  EXPECT_TRUE(identifierShown) << "the analytics identifier is blank in the settings window";
}

TEST_F(ScreenshotRunTest, TheBotsGameAtAFrameIsTheHeadlessRunsGame) {
  const std::string bot = "--autoplay --stages 2 ";
  const nlohmann::json shot = Run("shot", bot + "--screenshot '" + (dir / "shot.png").string() + "' --at-frame 3700");
  const nlohmann::json headless = Run("headless", bot + "--headless --frames 3700");
  ASSERT_TRUE(shot.contains("game"));
  ASSERT_EQ(shot["game"].size(), 1u) << "stage 0 is over by frame 3700";
  EXPECT_EQ(shot["game"], headless["game"]);
  EXPECT_EQ(shot["frames"], headless["frames"]);
}

}  // namespace
