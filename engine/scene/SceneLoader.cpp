/*
 * Registers scene files with the runtime and builds their objects when a scene loads. Registration
 * stores only the scene name and the asset key; the file is read inside the callback, through the
 * loader that SceneAssets holds at that moment. The text is then parsed into a SceneDocument,
 * which BuildScene turns into objects. Failures on the way are logged and reported to the runtime
 * as false.
 */
#include "engine/scene/SceneLoader.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <set>
#include <system_error>

#include "engine/asset/AssetKey.h"
#include "engine/asset/AssetLoader.h"
#include "engine/asset/TextAsset.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Log.h"
#include "engine/scene/DocumentBuilder.h"
#include "engine/scene/LifecycleSuspension.h"
#include "engine/scene/SceneAssets.h"
#include "engine/scene/SceneParser.h"

namespace engine {
namespace {

constexpr std::string_view kSceneExtension = ".scene";

bool LoadSceneFile(const std::string& sceneName, const std::string& assetKey) {
  AssetLoader* loader = SceneAssets::Loader();
  if (!loader) {
    Log::Error("[SceneLoader] scene \"{0}\": no asset loader is set up to read \"{1}\" (SceneAssets::Use)",
               sceneName, assetKey);
    return false;
  }
  AssetRequest<TextAsset> request = loader->LoadNow<TextAsset>(assetKey);
  if (request.Status() != AssetStatus::Succeeded) {
    Log::Error("[SceneLoader] scene \"{0}\": cannot read \"{1}\": {2}", sceneName, assetKey, request.Error());
    return false;
  }
  return BuildSceneFromText(request.Result()->text, assetKey);
}

// The "*.scene" file names directly inside one folder, sorted so registration order is stable.
std::vector<std::string> SceneFilesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  // With the error_code overloads, a missing or unreadable folder gives an empty list instead of
  // an exception, and an error midway ends the listing with the names found so far.
  std::filesystem::directory_iterator it(folder, error);
  for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
    const std::filesystem::path& path = it->path();
    // Kept apart from `error`, so a failed check skips this entry without ending the loop.
    std::error_code statError;
    if (path.extension() == kSceneExtension && it->is_regular_file(statError)) {
      names.push_back(path.filename().string());
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

void RegisterSceneFile(Runtime& runtime, std::string sceneName, std::string assetKey) {
  // The lambda moves from sceneName, and the order in which call arguments are evaluated is not
  // fixed, so the name argument needs its own copy.
  std::string name = sceneName;
  runtime.RegisterScene(std::move(name),
                        [sceneName = std::move(sceneName), assetKey = std::move(assetKey)](Scene&) {
                          // BuildSceneFromText catches its own exceptions; this handler covers the
                          // steps before it, such as reading the file.
                          try {
                            return LoadSceneFile(sceneName, assetKey);
                          } catch (const std::exception& failure) {
                            Log::Error("[SceneLoader] scene \"{0}\" from \"{1}\" could not be built: {2}",
                                       sceneName, assetKey, failure.what());
                            return false;
                          }
                        });
}

std::size_t RegisterSceneFolder(Runtime& runtime, const std::string& folderKey) {
  AssetLoader* loader = SceneAssets::Loader();
  if (!loader) {
    Log::Error(
        "[SceneLoader] cannot list the scenes of \"{0}\": no asset loader is set up (SceneAssets::Use)",
        folderKey);
    return 0;
  }
  if (!folderKey.empty()) {
    if (std::string problem = AssetKeyProblem(folderKey); !problem.empty()) {
      Log::Error("[SceneLoader] cannot list the scenes of \"{0}\": {1}", folderKey, problem);
      return 0;
    }
  }
  std::set<std::string> registered;
  for (const std::filesystem::path& folder : loader->SearchFolders()) {
    for (const std::string& fileName : SceneFilesIn(folderKey.empty() ? folder : folder / folderKey)) {
      std::string sceneName = fileName.substr(0, fileName.size() - kSceneExtension.size());
      // The first search folder that has a name registers it, and later folders are skipped for
      // that name. The key carries no search folder: "MainGame.scene" under "Scenes" becomes scene
      // "MainGame" with key "Scenes/MainGame.scene".
      if (sceneName.empty() || !registered.insert(sceneName).second) continue;
      RegisterSceneFile(runtime, sceneName, folderKey.empty() ? fileName : folderKey + "/" + fileName);
    }
  }
  return registered.size();
}

void BuildScene(const SceneDocument& document) {
  // Held until the function returns, so the hooks of new objects wait until ApplyFields has run.
  // Fields are applied only once the whole document is built.
  LifecycleSuspension suspension(Runtime::Current().GetLifecycle());
  DocumentBuilder builder;
  builder.BuildScene(document, nullptr);
  builder.ApplyFields();
}

bool BuildSceneFromText(std::string_view text, const std::string& source) {
  try {
    std::string error;
    std::shared_ptr<const SceneDocument> document =
        ParseSceneDocument(text, source, DocumentKind::Scene, SceneAssets::Registry(), error);
    if (!document) {
      Log::Error("[SceneLoader] {0}", error);
      return false;
    }
    BuildScene(*document);
    return true;
  } catch (const std::exception& failure) {
    Log::Error("[SceneLoader] {0} could not be built: {1}", source, failure.what());
    return false;
  }
}

}  // namespace engine
