/*
 * Runs the two start-up tasks that create the stage table and the user-data store, against a
 * temporary folder in place of the real assets and data. The fixture points the global asset and
 * data paths into that folder and steps a runtime frame by frame until a task ends; the tests then
 * read the created objects through static getters. Those objects outlive the task that made them,
 * so the fixture releases them after each test. Recorded log lines show in which order builds and
 * saves took place.
 */
#include <gmock/gmock.h>

#include <chrono>
#include <thread>

#include "DataTestSupport.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Log.h"
#include "game/data/GameDataUtility.h"
#include "game/data/UserDataJson.h"

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using engine::LogRecorder;
using ::testing::ElementsAre;
using Line = LogRecorder::Line;

// The start-up's two creation tasks against folders of the test's own.
class GameDataUtilityTest : public ::testing::Test {
 protected:
  GameDataUtilityTest() : assets(folder.Path() / "assets"), persistent(folder.Path() / "data") {}
  // The instances are static, so without this release the next test would not start from the null
  // pointers it expects. It runs before the members below are destroyed, while the folders and the
  // runtime still exist.
  ~GameDataUtilityTest() override { GameDataUtility::ReleaseInstances(); }

  // Runs the task frame by frame until it ends (bounded); whether it ended.
  bool RunToEnd(engine::Task task) {
    engine::TaskHandle handle = runtime.AppTasks().Start(task);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (handle.IsRunning() && std::chrono::steady_clock::now() < deadline) {
      runtime.RunFrame(0.02);
      if (handle.IsRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // False when the deadline passed first, so a task that hangs fails the test after ten seconds
    // instead of blocking the suite.
    return handle.IsDone();
  }

  // Declaration order matters: the folder must exist before the two path settings are built from
  // it, and the runtime, being last, is destroyed first, while the paths are still set.
  datatest::TempFolder folder;
  datatest::ScopedAssetsDir assets;
  datatest::ScopedPersistentDir persistent;
  engine::Runtime runtime;
};

TEST_F(GameDataUtilityTest, StartUpCreatesAndLoadsTheStageTableThenTheUserData) {
  EXPECT_EQ(GameDataUtility::GetStageData(), nullptr);
  EXPECT_EQ(GameDataUtility::GetUserData(), nullptr);
  EXPECT_FALSE(GameDataUtility::GetTempGameData().firstSceneName.has_value()) << "unset until start-up";
  folder.Write("assets/GameData/stage_data.json", R"({"_SerializeList": [{"stageId": 0, "mapId": 3}]})");

  LogRecorder recorder;
  ASSERT_TRUE(RunToEnd(GameDataUtility::CreateGDSInstance()));
  GDSStageData* stages = GameDataUtility::GetStageData();
  ASSERT_NE(stages, nullptr);
  // The task may end only after the load has, so the rows can be searched at once.
  EXPECT_FALSE(stages->IsRunning());
  EXPECT_EQ(stages->SearchDataInfo(0), (StageDataInfo{0, 3}));

  ASSERT_TRUE(RunToEnd(GameDataUtility::CreateGDDInstance()));
  GDDUserData* user = GameDataUtility::GetUserData();
  ASSERT_NE(user, nullptr);
  EXPECT_FALSE(user->IsRunning());
  EXPECT_EQ(user->GetUserDataInfo(), UserDataInfo{});
  EXPECT_EQ(datatest::ReadAll(folder.Path() / "data/Save/user_data.json"),
            UserDataJson::Write(UserDataInfo{}));

  // First start: the build is refused while the save of the defaults runs, or reads them back.
  const std::vector<Line> lines = recorder.Lines();
  // The first task ran to its end before the second began, so the first two lines belong to the
  // stage table and the rest to the user data.
  const std::vector<Line> stageLines(lines.begin(), lines.begin() + 2);
  EXPECT_THAT(stageLines, ElementsAre(Line{LogLevel::Info, "[GDSBuilder] stage_data build start"},
                                      Line{LogLevel::Info, "[GDSBuilder] stage_data build done"}));
  const std::vector<Line> userLines(lines.begin() + 2, lines.end());
  const Line refused{LogLevel::Warning, "[GDDBuilder] 別の処理が実行中にBuildが実行されました"};
  const Line saveStart{LogLevel::Info, "[GDDBuilder] user_data save start"};
  const Line saveDone{LogLevel::Info, "[GDDBuilder] user_data save done"};
  const Line buildStart{LogLevel::Info, "[GDDBuilder] user_data build start"};
  const Line buildDone{LogLevel::Info, "[GDDBuilder] user_data build done"};
  // The save and the build overlap freely, so the refusal may fall before, between or after the
  // save's two lines. Only when the save is completely over does the build start and finish as
  // well.
  EXPECT_THAT(userLines, ::testing::AnyOf(ElementsAre(saveStart, refused, saveDone),
                                          ElementsAre(refused, saveStart, saveDone),
                                          ElementsAre(saveStart, saveDone, refused),
                                          ElementsAre(saveStart, saveDone, buildStart, buildDone)));

  GameDataUtility::GetTempGameData().firstSceneName = "MainGame";
  EXPECT_EQ(GameDataUtility::GetTempGameData().firstSceneName, "MainGame");
}

TEST_F(GameDataUtilityTest, LaterStartReadsTheSavedChoices) {
  folder.Write("data/Save/user_data.json", R"({"isSoundEnable": false, "country": "JP"})");
  ASSERT_TRUE(RunToEnd(GameDataUtility::CreateGDDInstance()));
  GDDUserData* user = GameDataUtility::GetUserData();
  ASSERT_NE(user, nullptr);
  EXPECT_TRUE(user->IsLoadCompleted());
  EXPECT_FALSE(user->IsSoundEnable());
  EXPECT_EQ(user->Country(), "JP");
}

TEST_F(GameDataUtilityTest, MissingStageTableStillEndsTheTask) {
  LogRecorder recorder;
  ASSERT_TRUE(RunToEnd(GameDataUtility::CreateGDSInstance()));
  ASSERT_NE(GameDataUtility::GetStageData(), nullptr);
  EXPECT_TRUE(GameDataUtility::GetStageData()->GetDataList().empty());
  EXPECT_TRUE(recorder.Contains(LogLevel::Error, "[GDSBuilder] cannot read "));
}

}  // namespace
