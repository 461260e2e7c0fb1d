/*
 * Checks how a stage table is located, loaded on runtime frames, searched, reset and rejected, and
 * how its JSON text is read and written. The fixture points the assets folder at a temporary one;
 * a test writes a table there, calls Build and runs frames until the builder is idle, because
 * results are available only after that. A probe builder derived from the same base records its
 * hook calls, which exposes the rules for initializing and for building twice. The last tests call
 * the JSON functions directly, with no runtime or files.
 */
#include <gmock/gmock.h>

#include <chrono>
#include <string>
#include <vector>

#include "DataTestSupport.h"
#include "engine/asset/AssetLoader.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Log.h"
#include "game/data/GDSStageData.h"
#include "game/data/StageTableJson.h"

namespace {

using engine::LogLevel;
using engine::LogRecorder;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Line = LogRecorder::Line;

// Stage 5 appears twice with different maps, so a search reveals which row wins, and the ids are
// out of order, so a sorted result would be noticed.
const char* const kThreeRows = R"({
    "_SerializeList": [
        {"stageId": 5, "mapId": 50},
        {"stageId": 0, "mapId": 7, "note": "unknown keys are ignored"},
        {"stageId": 5, "mapId": 51}
    ]
})";

std::vector<StageDataInfo> Rows(std::initializer_list<std::pair<int, int>> pairs) {
  std::vector<StageDataInfo> rows;
  for (auto [stage, map] : pairs) rows.push_back({stage, map});
  return rows;
}

// A runtime for the frame tasks and a packaged-assets folder of the test's own.
class StageTableTest : public ::testing::Test {
 protected:
  StageTableTest() : assets(folder.Path() / "assets") {}

  void WriteTable(std::string_view text) { folder.Write("assets/GameData/stage_data.json", text); }

  // Runs frames until the builder stops running; false when it is still running after the bound.
  bool RunUntilIdle(const GDSBuilder& builder) {
    // At most 2000 frames, each followed by a pause of at least 1 ms while the build still runs,
    // so a stuck build fails after a few seconds rather than hanging.
    for (int frame = 0; frame < 2000 && builder.IsRunning(); ++frame) {
      runtime.RunFrame(0.02);
      if (builder.IsRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return !builder.IsRunning();
  }

  datatest::TempFolder folder;
  datatest::ScopedAssetsDir assets;
  // Declared last so that it is destroyed first, before the assets path is cleared and the folder
  // removed.
  engine::Runtime runtime;
};

TEST_F(StageTableTest, CreationFormsThePathsAndAnEmptyTable) {
  GDSStageData table;
  EXPECT_TRUE(table.IsInitialized());
  EXPECT_FALSE(table.IsRunning());
  EXPECT_FALSE(table.IsLoadCompleted());
  EXPECT_EQ(table.FileName(), "stage_data");
  EXPECT_EQ(table.GetFileExtension(), "json");
  EXPECT_EQ(table.LocalPath(), "GameData/stage_data.json");
  EXPECT_EQ(table.FullPath(), (folder.Path() / "assets").string() + "/GameData/stage_data.json");
  EXPECT_EQ(table.DirName(), (folder.Path() / "assets" / "GameData").string());
  EXPECT_TRUE(table.GetDataList().empty());
  EXPECT_EQ(table.Buffer(), "");
}

TEST_F(StageTableTest, BuildKeepsFileOrderAndTheFirstDuplicateWins) {
  WriteTable(kThreeRows);
  GDSStageData table;
  LogRecorder recorder;
  table.Build();
  ASSERT_TRUE(RunUntilIdle(table));
  EXPECT_TRUE(table.IsLoadCompleted());
  // The buffer keeps the file's text exactly as read, including the key that the rows ignore.
  EXPECT_EQ(table.Buffer(), kThreeRows);
  EXPECT_EQ(table.GetDataList(), Rows({{5, 50}, {0, 7}, {5, 51}}));
  EXPECT_EQ(table.SearchDataInfo(5), (StageDataInfo{5, 50}));
  EXPECT_EQ(table.SearchDataInfo(0), (StageDataInfo{0, 7}));
  EXPECT_EQ(table.SearchDataInfo(9), std::nullopt);
  EXPECT_THAT(recorder.Lines(), ElementsAre(Line{LogLevel::Info, "[GDSBuilder] stage_data build start"},
                                            Line{LogLevel::Info, "[GDSBuilder] stage_data build done"}))
      << "a search for a missing id logs nothing";
}

TEST_F(StageTableTest, AContentOverrideFolderIsSearchedBeforeThePackagedTable) {
  WriteTable(kThreeRows);
  folder.Write("override/GameData/stage_data.json", R"({"_SerializeList": [{"stageId": 0, "mapId": 4}]})");
  folder.Write("unrelated/GameData/other.json", "{}");
  runtime.Assets().AddOverrideFolder(folder.Path() / "override");
  runtime.Assets().AddOverrideFolder(folder.Path() / "unrelated");  // searched first, holds no table
  GDSStageData table;
  // The path already names the override before any Build, so the override folders are added before
  // the table is created.
  EXPECT_EQ(table.FullPath(), (folder.Path() / "override" / "GameData" / "stage_data.json").string());
  table.Build();
  ASSERT_TRUE(RunUntilIdle(table));
  EXPECT_EQ(table.GetDataList(), Rows({{0, 4}}));
}

TEST_F(StageTableTest, EmptyListGivesAnEmptyTable) {
  WriteTable(R"({"_SerializeList": []})");
  GDSStageData table;
  table.Build();
  ASSERT_TRUE(RunUntilIdle(table));
  EXPECT_TRUE(table.IsLoadCompleted());
  EXPECT_TRUE(table.GetDataList().empty());
  EXPECT_EQ(table.SearchDataInfo(0), std::nullopt);
}

TEST_F(StageTableTest, RebuildWithoutResetAppendsAgainAndResetEmptiesOnlyTheRows) {
  WriteTable(kThreeRows);
  GDSStageData table;
  table.Build();
  ASSERT_TRUE(RunUntilIdle(table));
  // A second build adds the same three rows behind the first three, giving six. The first row for
  // stage 5 is still {5, 50}, so searches do not change; a caller that wants fresh rows calls
  // ResetData first.
  table.Build();
  ASSERT_TRUE(RunUntilIdle(table));
  EXPECT_EQ(table.GetDataList(), Rows({{5, 50}, {0, 7}, {5, 51}, {5, 50}, {0, 7}, {5, 51}}));
  EXPECT_EQ(table.SearchDataInfo(5), (StageDataInfo{5, 50})) << "searches answer as before";

  table.ResetData();
  EXPECT_TRUE(table.GetDataList().empty());
  EXPECT_TRUE(table.IsLoadCompleted()) << "flags are untouched";
  EXPECT_TRUE(table.IsInitialized());
  EXPECT_EQ(datatest::ReadAll(table.FullPath()), kThreeRows) << "the file is untouched";
}

TEST_F(StageTableTest, MissingOrInvalidTableLogsAnErrorAndEndsEmpty) {
  struct Case {
    const char* name;
    std::optional<std::string> text;  // none: no file at all
    std::string errorStart;
    std::string reason;
  };
  const std::string path = (folder.Path() / "assets").string() + "/GameData/stage_data.json";
  // Each expected message is split into its start and a reason found somewhere after it, since the
  // text in between is not compared. In the "bad row" case row 0 is valid and row 1 has a string
  // id, which shows that one bad row discards the good ones too.
  const Case cases[] = {
      {"missing file", std::nullopt, "[GDSBuilder] cannot read " + path + ": GET file://", "failed"},
      {"empty file", "", "[GDSStageData] " + path + " is not a valid stage table: ", "parse error"},
      {"invalid JSON", "{\"_SerializeList\": [",
       "[GDSStageData] " + path + " is not a valid stage table: ", "parse error"},
      {"no list", "{\"rows\": []}",
       "[GDSStageData] " + path + " is not a valid stage table: ", "\"_SerializeList\" is missing"},
      {"bad row", R"({"_SerializeList": [{"stageId": 0, "mapId": 1}, {"stageId": "1", "mapId": 2}]})",
       "[GDSStageData] " + path + " is not a valid stage table: ",
       "_SerializeList[1]: \"stageId\" is a string, not an integer"},
      {"row without map", R"({"_SerializeList": [{"stageId": 3}]})",
       "[GDSStageData] " + path + " is not a valid stage table: ", "_SerializeList[0]: \"mapId\" is missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the file left by the previous case. It does nothing when there is no file, so the
    // "missing file" case works as well.
    std::filesystem::remove(path);
    if (c.text) WriteTable(*c.text);
    // A new table for each case, so rows or a load flag from an earlier one cannot affect the
    // checks.
    GDSStageData table;
    LogRecorder recorder;
    table.Build();
    ASSERT_TRUE(RunUntilIdle(table));
    EXPECT_FALSE(table.IsRunning());
    EXPECT_FALSE(table.IsLoadCompleted()) << "nothing was taken in";
    EXPECT_TRUE(table.GetDataList().empty()) << "half a table is not kept";
    const std::vector<Line> lines = recorder.Lines();
    // Exactly the start line and one error: a failed build logs no done line.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], (Line{LogLevel::Info, "[GDSBuilder] stage_data build start"}));
    EXPECT_EQ(lines[1].level, LogLevel::Error);
    EXPECT_THAT(lines[1].text, ::testing::StartsWith(c.errorStart));
    EXPECT_THAT(lines[1].text, HasSubstr(c.reason));
  }
}

TEST_F(StageTableTest, TheShippedTableHasStageZero) {
  // Replaces the fixture's assets folder with the one in the source tree. Its destructor clears
  // the setting instead of restoring the fixture's folder, which is harmless here because the test
  // ends with it.
  datatest::ScopedAssetsDir shipped(std::filesystem::path(SQUADSURGE_SOURCE_DIR) / "assets");
  GDSStageData table;
  table.Build();
  ASSERT_TRUE(RunUntilIdle(table));
  ASSERT_TRUE(table.IsLoadCompleted());
  EXPECT_TRUE(table.SearchDataInfo(0).has_value()) << "the main game always builds stage 0";
}

// A builder of GameData/probe.json that records what it was handed and can call Build again while
// its own build is still running.
class ProbeBuilder : public GDSBuilder {
 public:
  explicit ProbeBuilder(bool initialize) {
    // Called from this class's own constructor, not the base's, so the virtual calls reach the
    // overrides below and the counters are already set to zero.
    if (initialize) Initialize();
  }
  std::string FileName() const override { return "probe"; }
  int initializeRuns = 0;
  int resetRuns = 0;
  std::vector<std::string> buffers;
  int rebuildsWhileRunning = 0;

 protected:
  void OnInitialize() override { ++initializeRuns; }
  void OnResetData() override { ++resetRuns; }
  bool OnEndLoadBuffer(const std::string& _buffer) override {
    buffers.push_back(_buffer);
    // These calls come from inside the load callback, while the builder still counts as running,
    // so each must be refused. Returning true reports the text as accepted, which lets the build
    // finish with its done line.
    for (int i = 0; i < rebuildsWhileRunning; ++i) Build();
    return true;
  }
};

TEST_F(StageTableTest, BuildWhileRunningWarnsOncePerCallAndBuildsOnce) {
  folder.Write("assets/GameData/probe.json", "probe text");
  ProbeBuilder probe(true);
  probe.rebuildsWhileRunning = 2;
  LogRecorder recorder;
  probe.Build();
  ASSERT_TRUE(RunUntilIdle(probe));
  // One buffer only: the two refused calls are dropped, not queued for later. With two rebuild
  // attempts the log holds two warnings between the start and done lines.
  EXPECT_THAT(probe.buffers, ElementsAre("probe text"));
  EXPECT_THAT(recorder.Lines(),
              ElementsAre(Line{LogLevel::Info, "[GDSBuilder] probe build start"},
                          Line{LogLevel::Warning, "[GDSBuilder] 別の処理が実行中にBuildが実行されました"},
                          Line{LogLevel::Warning, "[GDSBuilder] 別の処理が実行中にBuildが実行されました"},
                          Line{LogLevel::Info, "[GDSBuilder] probe build done"}));
  // Once it has ended, a further build is accepted.
  probe.rebuildsWhileRunning = 0;
  probe.Build();
  ASSERT_TRUE(RunUntilIdle(probe));
  EXPECT_EQ(probe.buffers.size(), 2u);
}

TEST_F(StageTableTest, InitializeRunsTheHooksInOrderAndBuildBeforeItIsRefused) {
  ProbeBuilder probe(false);
  LogRecorder recorder;
  probe.Build();
  // The refused call leaves the builder idle and does not initialize it on the caller's behalf, as
  // the zero count below confirms.
  EXPECT_FALSE(probe.IsRunning());
  EXPECT_THAT(recorder.Lines(),
              ElementsAre(Line{LogLevel::Warning, "[GDSBuilder] 未初期化状態でBuildが実行されました"}));
  EXPECT_EQ(probe.initializeRuns, 0);

  probe.Initialize();
  EXPECT_EQ(probe.initializeRuns, 1);
  // Initialize also runs the reset hook once, so the later ResetData brings that count to 2 while
  // the initialize count stays at 1.
  EXPECT_EQ(probe.resetRuns, 1);
  EXPECT_EQ(probe.LocalPath(), "GameData/probe.json");
  probe.ResetData();
  EXPECT_EQ(probe.resetRuns, 2);
  EXPECT_EQ(probe.initializeRuns, 1);
}

TEST(StageTableJsonTest, RowsRoundTripThroughTheWrittenFile) {
  // Covers both ends of the 32-bit range. The minimum is written as a subtraction because
  // 2147483648 alone does not fit in an int.
  const std::vector<StageDataInfo> rows = Rows({{0, 0}, {2, -7}, {2147483647, -2147483647 - 1}});
  const std::string text = StageTableJson::Write(rows);
  EXPECT_THAT(text,
              ::testing::StartsWith("{\n    \"_SerializeList\": [\n        {\n            \"stageId\": 0,"));
  std::string error;
  EXPECT_EQ(StageTableJson::Read(text, error), rows) << error;
}

TEST(StageTableJsonTest, BadRowsAreNamed) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Messages give the row's index and the key at fault. 4294967296 is 2 to the power 32, which
  // would become 0 if cut to 32 bits, so it has to be rejected by range rather than stored as map
  // 0.
  const Case cases[] = {
      {R"({"_SerializeList": [7]})", "_SerializeList[0] is an integer, not an object"},
      {R"({"_SerializeList": [{"stageId": 1.5, "mapId": 1}]})",
       "_SerializeList[0]: \"stageId\" is a floating-point number, not an integer"},
      {R"({"_SerializeList": [{"stageId": 1, "mapId": 4294967296}]})",
       "_SerializeList[0]: \"mapId\" is outside the 32-bit range"},
      {R"({"_SerializeList": [{"stageId": null, "mapId": 1}]})",
       "_SerializeList[0]: \"stageId\" is null, not an integer"},
      {R"("text")", "the top level is a string, not an object"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(StageTableJson::Read(c.text, error), std::nullopt) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

}  // namespace
