/*
 * Builds content without running it and gathers what is wrong into one list. RunContentCheck
 * silences the console, gets a report from CheckContent, prints it and turns it into an exit code.
 * The work is done by ContentChecker, which owns a private runtime: it goes through the scene and
 * template files, then the stage table, then the assets loaded by key. Findings arrive in two
 * ways, as log lines caught by its recorder and as lines it adds itself through Problem, and
 * Collect joins them at the end.
 */
#include "app/ContentCheck.h"

#include <algorithm>
#include <iostream>
#include <optional>
#include <regex>
#include <set>
#include <system_error>

#include <fmt/format.h>

#include "app/ComponentTypes.h"
#include "app/DemoComponents.h"
#include "app/MapChoice.h"
#include "engine/asset/AssetLoader.h"
#include "engine/asset/TextAsset.h"
#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/DocumentBuilder.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneAssets.h"
#include "engine/scene/SceneParser.h"
#include "game/data/StageTableJson.h"
#include "game/gameplay/Enemy.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// Used twice: the table is parsed by CheckStageTable and its presence is tested with the other
// keys loaded by name.
constexpr const char* kStageTableKey = "GameData/stage_data.json";

// Assets the game's code loads by key rather than through scene data (the block and money
// effects, the dropped money, the sounds the squad plays, the music, the stage table).
const std::vector<std::string>& AssetsLoadedByName() {
  static const std::vector<std::string> keys = {
      "Effect/SmallExplosionBlue.prefab",       "Effect/DollarbillDirectional.prefab",
      "Item/money.prefab",                      kStageTableKey,
      "Sound/SE/gun_rifle_sniper_cock_02.wav",  "Sound/SE/punch_grit_wet_impact_04.wav",
      "Sound/SE/gun_rifle_sniper_dry_fire_01.wav", "Sound/BGM/bgm_main.wav",
  };
  return keys;
}

// The asset keys of every scene and template file in the folders, sorted.
std::set<std::string> ContentKeys(const std::vector<fs::path>& folders) {
  // A key found in several folders is kept once, so an overridden file is checked once, in the
  // version the loader picks for that key.
  std::set<std::string> keys;
  for (const fs::path& folder : folders) {
    std::error_code error;
    fs::recursive_directory_iterator it(folder, error);
    // The error_code forms keep the walk from throwing: a folder that cannot be opened adds no
    // keys, and an error on the way ends the walk of that folder.
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
      const fs::path& path = it->path();
      std::error_code statError;
      if (!it->is_regular_file(statError)) continue;
      if (path.extension() == ".scene" || path.extension() == ".prefab") {
        // The key is the path below the folder with forward slashes on every platform, so
        // Map/Map_3.prefab inside a content folder gives "Map/Map_3.prefab".
        keys.insert(fs::relative(path, folder).generic_string());
      }
    }
  }
  return keys;
}

std::optional<int> MapIdOf(const std::string& key) {
  // At most nine digits, so the largest id, 999999999, still fits a 32-bit int and stoi cannot
  // overflow. The whole key has to match: "Old/Map/Map_3.prefab" is not taken for a map.
  static const std::regex pattern(R"(Map/Map_(\d{1,9})\.prefab)");
  std::smatch match;
  if (!std::regex_match(key, match, pattern)) return std::nullopt;
  return std::stoi(match[1].str());
}

// The first object named `name` in the subtree, inactive ones included.
const engine::SceneObject* FindNamed(const engine::SceneObject& root, const std::string& name) {
  // Depth first, the object itself before its children, so the root's own name counts too.
  if (root.Name() == name) return &root;
  for (const auto& child : root.Children()) {
    if (const engine::SceneObject* found = FindNamed(*child, name)) return found;
  }
  return nullptr;
}

// Builds scene data under a parent that is never active, so that nothing wakes: the objects get
// every field and reference set, as in the game, and no component's code runs.
class ContentChecker {
 public:
  // Both sets of component types are registered before SceneAssets is given the registry and
  // before anything is loaded, since a type missing from it could not be resolved. The demo types
  // are included because the demo scene's files are checked along with the game's.
  ContentChecker(const std::vector<std::string>& contentDirs, const fs::path& packagedFolder) {
    RegisterGameComponentTypes(m_registry);
    RegisterDemoComponents(m_registry);
    m_physics.AttachTo(m_runtime);
    if (!packagedFolder.empty()) m_runtime.Assets().SetPackagedFolder(packagedFolder);
    for (const std::string& folder : contentDirs) m_runtime.Assets().AddOverrideFolder(folder);
    engine::SceneAssets::Use(m_runtime.Assets(), m_registry);
    // An empty scene: its builder creates nothing, it only gives the runtime a current scene
    // before the yard is created.
    m_runtime.RegisterScene("ContentCheck", [](engine::Scene&) { return true; });
    m_runtime.LoadSceneNow("ContentCheck");
    m_yard = &engine::CreateObject("ContentCheckYard");
    m_yard->SetActive(false);
  }
  // Done in the body, while the members still exist: the runtime shuts down with the registry and
  // physics world alive, and SceneAssets lets go of the assets and registry it was pointed at
  // before they are destroyed.
  ~ContentChecker() {
    m_runtime.Shutdown();
    engine::SceneAssets::Reset();
  }
  ContentChecker(const ContentChecker&) = delete;
  ContentChecker& operator=(const ContentChecker&) = delete;

  // Collect comes last because it reads what the other steps logged and added. Meant for one call
  // per checker: the counters and problem lines add up, and Collect moves the lines out.
  ContentReport Run() {
    for (const std::string& key : ContentKeys(m_runtime.Assets().SearchFolders())) {
      if (key.ends_with(".scene")) {
        CheckScene(key);
      } else {
        CheckTemplate(key);
      }
    }
    CheckStageTable();
    CheckAssetsLoadedByName();
    return Collect();
  }

 private:
  void CheckScene(const std::string& key) {
    // Counted before loading, so the summary includes scenes that could not be read.
    ++m_report.scenes;
    const engine::AssetRequest<engine::TextAsset> text = m_runtime.Assets().LoadNow<engine::TextAsset>(key);
    if (text.Status() != engine::AssetStatus::Succeeded) return Problem(key + ": cannot be read: " + text.Error());
    std::string error;
    const std::shared_ptr<const engine::SceneDocument> document = engine::ParseSceneDocument(
        text.Result()->text, key, engine::DocumentKind::Scene, m_registry, error);
    if (!document) return Problem(error);
    engine::DocumentBuilder builder;
    // The objects are built first and their fields applied in a second step; both are needed for
    // the field and reference checks to take place.
    builder.BuildScene(*document, m_yard);
    builder.ApplyFields();
  }

  void CheckTemplate(const std::string& key) {
    ++m_report.templates;
    const engine::AssetRequest<engine::Prefab> request = m_runtime.Assets().LoadNow<engine::Prefab>(key);
    // A request that succeeded without a result is treated as a failure too, since the builder
    // needs a prefab to read.
    if (request.Status() != engine::AssetStatus::Succeeded || !request.Result()) return Problem(request.Error());
    engine::DocumentBuilder builder;
    engine::SceneObject* root = builder.BuildPrefab(*request.Result(), m_yard);
    builder.ApplyFields();
    // The id itself is not used here, only whether the key has the form of a map. Maps are
    // therefore counted among the templates as well.
    if (root && MapIdOf(key)) CheckMap(key, *root);
  }

  // What the main game looks up by name on a map: without these the squad never merges, the
  // row has nowhere to stand, or the stage never ends.
  void CheckMap(const std::string& key, const engine::SceneObject& map) {
    ++m_report.maps;
    const std::string where = fmt::format("{0}: object \"{1}\": ", key, map.Name());
    for (const char* name : {"MergeStartArea", "ShootingStartArea"}) {
      if (!FindNamed(map, name)) Problem(where + "no object named \"" + name + "\" (the main game looks it up by name)");
    }
    // Inactive ones must be included: the map hangs under the inactive yard, so none of its
    // enemies is active in the hierarchy.
    const auto enemies = map.GetComponentsInChildren<Enemy>(/*includeInactive=*/true);
    // Also true for an empty list, so a map without any enemies is reported as having no goal
    // block.
    if (std::none_of(enemies.begin(), enemies.end(), [](const Enemy* enemy) { return enemy->IsGoalBlock(); })) {
      Problem(where + "no goal block (an Enemy with isGoalBlock); the stage could never end");
    }
  }

  void CheckStageTable() {
    const engine::AssetRequest<engine::TextAsset> text = m_runtime.Assets().LoadNow<engine::TextAsset>(kStageTableKey);
    if (text.Status() != engine::AssetStatus::Succeeded) {
      return Problem(std::string(kStageTableKey) + ": cannot be read: " + text.Error());
    }
    std::string error;
    const std::optional<std::vector<StageDataInfo>> rows = StageTableJson::Read(text.Result()->text, error);
    if (!rows) return Problem(std::string(kStageTableKey) + ": " + error);
    m_report.stageRows = static_cast<int>(rows->size());
    bool hasStageZero = false;
    for (std::size_t i = 0; i < rows->size(); ++i) {
      const StageDataInfo& row = (*rows)[i];
      // Stays true once a row with stageId 0 was seen, wherever it stands in the table.
      hasStageZero = hasStageZero || row.stageId == 0;
      const std::string mapKey = MapKey(row.mapId);
      // Only asks whether the file exists; the template's content is checked by CheckTemplate.
      // Rows are numbered from 0 in the message, so a bad second row is reported as row 1.
      if (!m_runtime.Assets().ResolvePath(mapKey)) {
        Problem(fmt::format("{0}: row {1} (stageId {2}): map {3} has no template \"{4}\"", kStageTableKey, i,
                            row.stageId, row.mapId, mapKey));
      }
    }
    if (!hasStageZero) Problem(std::string(kStageTableKey) + ": no row for stageId 0, the stage the main game builds");
  }

  void CheckAssetsLoadedByName() {
    for (const std::string& key : AssetsLoadedByName()) {
      if (!m_runtime.Assets().ResolvePath(key)) Problem("\"" + key + "\": missing (the game's code loads it by this key)");
    }
  }

  // Kept apart from the log so that Collect can put these lines after the loader's.
  void Problem(std::string line) { m_own.push_back(std::move(line)); }

  // The loader's errors and warnings in the order they came, then the check's own; each once
  // (a template nested in many places is read, and reported, once).
  ContentReport Collect() {
    std::set<std::string> seen;
    for (const engine::LogRecorder::Line& line : m_recorder.Lines()) {
      if (line.level != engine::LogLevel::Error && line.level != engine::LogLevel::Warning) continue;
      // The insert reports whether the text is new, so a repeated line is dropped and the first
      // one keeps its place.
      if (seen.insert(line.text).second) m_report.problems.push_back(line.text);
    }
    for (std::string& line : m_own) {
      if (seen.insert(line).second) m_report.problems.push_back(std::move(line));
    }
    return m_report;
  }

  engine::LogRecorder m_recorder;  // from before anything is read
  engine::ComponentRegistry m_registry;
  engine::PhysicsWorld m_physics;  // outlives the runtime, whose shutdown takes the colliders out
  engine::Runtime m_runtime;
  engine::SceneObject* m_yard = nullptr;
  std::vector<std::string> m_own;
  ContentReport m_report;
};

}  // namespace

// The checker lives only for this call; the report is returned by value and outlasts the runtime
// shut down on return.
ContentReport CheckContent(const std::vector<std::string>& contentDirs, const fs::path& packagedFolder) {
  ContentChecker checker(contentDirs, packagedFolder);
  return checker.Run();
}

int RunContentCheck(const Options& options) {
  // The problems are printed once, below, rather than as the loader logs them.
  const engine::LogLevel console = engine::Log::ConsoleLevel();
  // Silences only the console: the checker's recorder still has to receive the lines, as the
  // loader's problems reach the report through it.
  engine::Log::SetConsoleLevel(engine::LogLevel::Off);
  const ContentReport report = CheckContent(options.contentDirs);
  engine::Log::SetConsoleLevel(console);
  for (const std::string& problem : report.problems) std::cout << problem << "\n";
  // With one finding the line ends in "1 problem", with three in "3 problems", with none in "no
  // problems".
  std::cout << fmt::format("squadsurge: checked {0} scenes, {1} templates ({2} maps), {3} stage table rows: ",
                           report.scenes, report.templates, report.maps, report.stageRows)
            << (report.problems.empty() ? std::string("no problems")
                                     : fmt::format("{0} problem{1}", report.problems.size(),
                                                   report.problems.size() == 1 ? "" : "s"))
            << "\n";
  return report.problems.empty() ? 0 : 1;
}

}  // namespace app
