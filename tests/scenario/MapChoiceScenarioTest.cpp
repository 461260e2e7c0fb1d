// --map through the app, headless: the main game builds the chosen map instead of stage 0's, the
// bot plays it and records the run over time, a map that is not there stops the start with the
// reason, and a bot that cannot get through says where it got stuck.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/AppHost.h"
#include "app/AutoPlayer.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Log.h"
#include "engine/platform/MainThreadDispatcher.h"
#include "game/data/GameDataUtility.h"
#include "game/maingame/StageManager.h"

using ::testing::HasSubstr;

namespace {

namespace fs = std::filesystem;

class MapChoiceScenarioTest : public ::testing::Test {
 protected:
  MapChoiceScenarioTest() {
    engine::MainThreadDispatcher::Shared().Drain();
    dataDir = fs::temp_directory_path() /
              ("squadsurge-map-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dataDir);
    fs::create_directories(dataDir / "Save");
    // Consent already given in the United States: the preload goes straight to the main game.
    std::ofstream(dataDir / "Save" / "user_data.json") << nlohmann::json{
        {"consentPrivacyPolicyVersion", 1}, {"isTrackingEnable", true}, {"isDoNotSellMyInformation", false},
        {"isSoundEnable", true},           {"isVibrationEnable", true}, {"country", "US"}}.dump(4);
    options.headless = true;
    options.quiet = true;
    options.seed = 3;
    options.autoplay = true;
    options.persistentDir = dataDir.string();
  }
  ~MapChoiceScenarioTest() override {
    host.reset();
    GameDataUtility::ReleaseInstances();
    std::error_code ignored;
    fs::remove_all(dataDir, ignored);
  }

  // Boots with the map and plays until the bot is done (or `seconds` of game time).
  void Play(int mapId, const std::string& fixture, double seconds) {
    options.mapId = mapId;
    if (!fixture.empty()) options.contentDirs = {std::string(SQUADSURGE_SOURCE_DIR) + "/tests/data/levelkit/" + fixture};
    host = std::make_unique<app::AppHost>(options, app::AppHost::Mode::Headless);
    ASSERT_TRUE(host->Boot());
    const double end = seconds;
    while (!host->Bot()->IsDone() && host->Runtime().Clock().time < end) host->Frame(1.0 / 60.0);
    ASSERT_TRUE(host->Bot()->IsDone()) << host->Bot()->Whereabouts();
    ASSERT_EQ(host->Bot()->Results().size(), 1u);
  }

  fs::path dataDir;
  app::Options options;
  std::unique_ptr<app::AppHost> host;
};

TEST_F(MapChoiceScenarioTest, TheMainGameBuildsTheChosenMapAndTheBotPlaysIt) {
  Play(1, "", 150.0);
  const StageManager* stages = StageManager::Instance();
  ASSERT_NE(stages, nullptr);
  ASSERT_NE(stages->MapObj(), nullptr);
  EXPECT_EQ(stages->MapObj()->Name(), "Map_1");
  EXPECT_EQ(stages->StageId(), 0) << "still stage 0's row, with the map chosen";
  EXPECT_EQ(stages->MapId(), 1);
  const app::StageResult& stage = host->Bot()->Results()[0];
  EXPECT_TRUE(stage.goalReached);
  EXPECT_FALSE(stage.stuck);
  // The trace: samples every half second from the start, and Map_1's six block rows in order.
  const auto& samples = stage.trace["samples"];
  ASSERT_GT(samples.size(), 10u);
  EXPECT_EQ(samples[0]["members"], 1);
  EXPECT_NEAR(samples[1]["t"].get<double>() - samples[0]["t"].get<double>(), 0.5, 0.02);
  const auto& rows = stage.trace["blockRows"];
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[0]["z"], 209.0);
  EXPECT_EQ(rows[0]["hitPointsAtStart"], 12);
  EXPECT_EQ(rows[0]["blocks"], 4);
  for (std::size_t i = 1; i < rows.size(); ++i) EXPECT_LT(rows[i - 1]["t"], rows[i]["t"]);
}

TEST_F(MapChoiceScenarioTest, WithoutTheOptionStageZerosRowDecides) {
  options.stages = 1;
  host = std::make_unique<app::AppHost>(options, app::AppHost::Mode::Headless);
  ASSERT_TRUE(host->Boot());
  while (!StageManager::Instance() || !StageManager::Instance()->MapObj()) {
    ASSERT_LT(host->Runtime().Clock().time, 30.0) << "no map built";
    host->Frame(1.0 / 60.0);
  }
  EXPECT_EQ(StageManager::Instance()->MapObj()->Name(), "Map_0");
}

TEST_F(MapChoiceScenarioTest, AMapThatIsNotThereStopsTheStartAndSaysWhy) {
  engine::LogRecorder log;
  options.mapId = 99;
  host = std::make_unique<app::AppHost>(options, app::AppHost::Mode::Headless);
  EXPECT_FALSE(host->Boot());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "--map 99: the map cannot be built"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Map/Map_99.prefab"));
}

TEST_F(MapChoiceScenarioTest, ABotThatCannotGetThroughSaysWhereItGotStuck) {
  Play(8, "stuck", 400.0);  // a wall nobody can shoot down before the goal
  const app::StageResult& stage = host->Bot()->Results()[0];
  EXPECT_FALSE(stage.goalReached);
  ASSERT_TRUE(stage.stuck);
  EXPECT_NEAR(stage.stuck->z, 210.0, 3.0) << "in front of the wall";
  EXPECT_EQ(stage.stuck->state, "ShootingRun");
  EXPECT_THAT(stage.Summary(), HasSubstr("stuck at x"));
  EXPECT_EQ(stage.ToJson()["stuck"]["state"], "ShootingRun");
}

}  // namespace
