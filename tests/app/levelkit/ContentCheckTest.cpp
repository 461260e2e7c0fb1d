// The content check over the shipped assets and over small broken fixtures written in front of
// them (an override folder): every kind of mistake is reported with its file and object path.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/ContentCheck.h"

using ::testing::AllOf;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

namespace fs = std::filesystem;

// The source tree's assets, used as the base layer beneath each test's override folder.
fs::path Packaged() { return fs::path(SQUADSURGE_SOURCE_DIR) / "assets"; }

// A map with the names the game looks up, a goal, and `extra` among its children.
std::string MapWith(const std::string& name, const std::string& extra) {
  // The result is complete apart from `extra`, so a problem reported for it comes from what the
  // test put in. `extra` may hold several objects separated by commas; the comma before it is
  // added only when it is not empty, as JSON allows no trailing one. The goal block's template is
  // not written by the fixture and resolves from the packaged assets.
  return R"({"format": "squadsurge-prefab", "version": 1, "objects": [{"name": ")" + name + R"(", "children": [
    {"name": "MergeStartArea", "position": [0, 1.5, 182]},
    {"name": "ShootingStartArea", "position": [2.5, 0, 197]},
    {"prefab": "Stage/GoalBlock.prefab", "position": [0, 1.5, 240]})" +
         (extra.empty() ? "" : ",\n    " + extra) + "]}]}";
}

// Gives each test an override folder of its own, filled by Write and read by Check, and removed
// again afterwards.
class ContentCheckTest : public ::testing::Test {
 protected:
  ContentCheckTest() {
    // The test's name is part of the path, so tests running at the same time in separate processes
    // do not share a folder.
    folder = fs::temp_directory_path() /
             ("squadsurge-check-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an interrupted earlier run may have left, which would otherwise be checked along
    // with the new files.
    fs::remove_all(folder);
  }
  ~ContentCheckTest() override {
    // The overload with an error code does not report failures by throwing; an exception leaving a
    // destructor would end the whole test program.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }

  void Write(const std::string& key, const std::string& text) {
    fs::create_directories((folder / key).parent_path());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before Check reads it.
    std::ofstream(folder / key) << text;
  }

  app::ContentReport Check() { return app::CheckContent({folder.string()}, Packaged()); }

  fs::path folder;
};

TEST_F(ContentCheckTest, TheShippedAssetsHaveNoProblem) {
  const app::ContentReport report = app::CheckContent({}, Packaged());
  EXPECT_THAT(report.problems, IsEmpty());
  // Lower bounds rather than exact counts, so adding content does not break the test; they also
  // catch a check that finds no problem because it visited nothing.
  EXPECT_GE(report.scenes, 3);
  EXPECT_GE(report.maps, 3);
  EXPECT_GE(report.stageRows, 3);
  // Strictly more, because maps are assembled from other templates such as the goal block.
  EXPECT_GT(report.templates, report.maps);
}

// Each row writes its files, runs the check and looks for one problem line holding all its
// fragments. Rows are counted from zero in the stage table: in the row with map 42, the second
// entry is reported as "row 1 (stageId 5)".
TEST_F(ContentCheckTest, EachKindOfMistakeIsReportedWithItsFileAndObjectPath) {
  const struct {
    const char* what;
    std::map<std::string, std::string> files;
    std::vector<std::string> line;  // fragments of one reported line
  } cases[] = {
      {"unknown component type",
       {{"Map/Map_9.prefab", MapWith("Map_9", R"({"name": "A", "components": [{"type": "NoSuchType"}]})")}},
       {"Map/Map_9.prefab", "\"Map_9/A\"", "unknown component type \"NoSuchType\""}},
      {"value of the wrong type",
       {{"Map/Map_9.prefab",
         MapWith("Map_9", R"({"name": "B", "components": [{"type": "Enemy", "fields": {"hp": "lots"}}]})")}},
       {"Map/Map_9.prefab", "\"Map_9/B\"", "field \"hp\"", "expected a whole number"}},
      {"unknown field",
       {{"Map/Map_9.prefab",
         MapWith("Map_9", R"({"name": "B", "components": [{"type": "Enemy", "fields": {"hitPoints": 3}}]})")}},
       {"Map/Map_9.prefab", "\"Map_9/B\"", "hitPoints"}},
      {"unresolved reference",
       {{"Map/Map_9.prefab",
         MapWith("Map_9", R"({"name": "C", "components": [{"type": "FireRate", "fields": {"parentObject": {"ref": "Map_9/Nowhere"}}}]})")}},
       {"Map/Map_9.prefab", "\"Map_9/C\"", "unresolved reference \"Map_9/Nowhere\""}},
      {"missing template",
       {{"Map/Map_9.prefab", MapWith("Map_9", R"({"prefab": "Stage/Missing.prefab", "name": "Gone"})")}},
       {"Map/Map_9.prefab", "\"Map_9/Gone\"", "Stage/Missing.prefab"}},
      {"template cycle",
       {{"Stage/Loop.prefab",
         R"({"format": "squadsurge-prefab", "version": 1, "objects": [{"name": "Loop", "children": [{"prefab": "Stage/Loop.prefab"}]}]})"}},
       {"Stage/Loop.prefab", "prefab cycle"}},
      {"scene that is not a scene",
       {{"Scenes/Broken.scene", R"({"format": "squadsurge-prefab", "version": 1, "objects": []})"}},
       {"Scenes/Broken.scene", "expected \"squadsurge-scene\""}},
      {"map without the merge area",
       {{"Map/Map_9.prefab",
         R"({"format": "squadsurge-prefab", "version": 1, "objects": [{"name": "Map_9", "children": [
           {"name": "ShootingStartArea"}, {"prefab": "Stage/GoalBlock.prefab"}]}]})"}},
       {"Map/Map_9.prefab", "\"Map_9\"", "MergeStartArea"}},
      {"map without a goal",
       {{"Map/Map_9.prefab",
         R"({"format": "squadsurge-prefab", "version": 1, "objects": [{"name": "Map_9", "children": [
           {"name": "MergeStartArea"}, {"name": "ShootingStartArea"}, {"prefab": "Stage/EnemyBlock.prefab"}]}]})"}},
       {"Map/Map_9.prefab", "no goal block"}},
      {"stage row without a map",
       {{"GameData/stage_data.json", R"({"_SerializeList": [{"stageId": 0, "mapId": 0}, {"stageId": 5, "mapId": 42}]})"}},
       {"GameData/stage_data.json", "row 1 (stageId 5)", "Map/Map_42.prefab"}},
      {"stage table without stage 0",
       {{"GameData/stage_data.json", R"({"_SerializeList": [{"stageId": 1, "mapId": 0}]})"}},
       {"GameData/stage_data.json", "no row for stageId 0"}},
      {"stage table that is not JSON", {{"GameData/stage_data.json", "{\"_SerializeList\": ["}},
       {"GameData/stage_data.json"}},
  };
  // A plain loop with a trace, so a failing row is named and the remaining rows still run.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The rows share this test's folder. Without the clearing, an earlier row's Map_9 or stage
    // table would stay in place and add its problems to the next report.
    fs::remove_all(folder);
    for (const auto& [key, text] : c.files) Write(key, text);
    const app::ContentReport report = Check();
    // The fragments are combined so that they must all occur in the same line; found across
    // different lines they would not prove that file, object and reason are reported together.
    std::vector<::testing::Matcher<std::string>> fragments;
    for (const std::string& fragment : c.line) fragments.push_back(HasSubstr(fragment));
    // Other problems may stand beside the expected one, since one mistake can cause more than one
    // line.
    EXPECT_THAT(report.problems, Contains(::testing::AllOfArray(fragments))) << ::testing::PrintToString(report.problems);
  }
}

// Three mistakes share one map and a fourth sits in another, so the check has to go on both after
// a bad object and after a bad file.
TEST_F(ContentCheckTest, EveryProblemIsReportedNotOnlyTheFirst) {
  Write("Map/Map_9.prefab",
        MapWith("Map_9", R"({"name": "A", "components": [{"type": "NoSuchType"}]},
    {"name": "B", "components": [{"type": "Enemy", "fields": {"hp": "lots"}}]},
    {"prefab": "Stage/Missing.prefab", "name": "Gone"})"));
  // The misspelt key is intended: an unknown key on the object itself must be reported, not only
  // unknown component fields.
  Write("Map/Map_10.prefab", MapWith("Map_10", R"({"name": "D", "positon": [0, 0, 1]})"));
  const app::ContentReport report = Check();
  EXPECT_THAT(report.problems, Contains(AllOf(HasSubstr("\"Map_9/A\""), HasSubstr("NoSuchType"))));
  EXPECT_THAT(report.problems, Contains(AllOf(HasSubstr("\"Map_9/B\""), HasSubstr("\"hp\""))));
  EXPECT_THAT(report.problems, Contains(AllOf(HasSubstr("\"Map_9/Gone\""), HasSubstr("Missing.prefab"))));
  EXPECT_THAT(report.problems, Contains(AllOf(HasSubstr("Map/Map_10.prefab"), HasSubstr("\"positon\""))));
  // Maps with problems are still counted: 3 + 2 = 5.
  EXPECT_EQ(report.maps, 5);  // the three shipped ones and the two here
}

TEST_F(ContentCheckTest, TheCommandExitsNonZeroAndPrintsTheProblems) {
  app::Options options;
  // The options are filled in directly, so the parser's rule that a content folder must exist does
  // not apply here.
  options.checkContent = true;
  options.contentDirs = {folder.string()};
  Write("Map/Map_9.prefab", MapWith("Map_9", R"({"name": "A", "components": [{"type": "NoSuchType"}]})"));
  ::testing::internal::CaptureStdout();
  const int failing = app::RunContentCheck(options);
  const std::string printed = ::testing::internal::GetCapturedStdout();
  // The output is collected before this point, so that a failure message from the test framework
  // is not swallowed by the capture.
  EXPECT_EQ(failing, 1);
  EXPECT_THAT(printed, HasSubstr("Map/Map_9.prefab: object \"Map_9/A\": unknown component type"));
  // The fixture holds a single mistake, so the count is exact and takes the singular form.
  EXPECT_THAT(printed, HasSubstr(": 1 problem\n"));

  // The same options now name a folder that is gone. The command must fall back to the packaged
  // content alone and succeed, which shows that the failure above came from the fixture.
  fs::remove_all(folder);
  ::testing::internal::CaptureStdout();
  const int passing = app::RunContentCheck(options);
  EXPECT_THAT(::testing::internal::GetCapturedStdout(), HasSubstr("no problems"));
  EXPECT_EQ(passing, 0);
}

}  // namespace
