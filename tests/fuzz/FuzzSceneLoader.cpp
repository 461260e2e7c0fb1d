// libFuzzer target: arbitrary bytes as a scene file and as a prefab file, parsed, checked and
// instantiated into a fresh runtime. Nothing may crash, leak across inputs or throw.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneAssets.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneParser.h"
#include "tests/engine/scene/SceneTestTypes.h"

namespace {

// The input itself is also a template under this key, so inputs can instance themselves.
constexpr const char* kInputKey = "Fuzz/Input.prefab";

// One instance serves the whole process. The registry and templates are filled once by State(),
// parsed grows as keys are first asked for, and input is replaced at each run.
struct FuzzState {
  engine::ComponentRegistry registry;
  std::map<std::string, std::string> templates;  // the seed prefabs by asset key
  // Holds successful parses only, so a key whose text was refused is parsed again at its next
  // request.
  std::map<std::string, std::shared_ptr<const engine::Prefab>> parsed;
  std::string input;
};

// The state is allocated once and never deleted, so no destructor runs for it at exit. The static
// pointer keeps it reachable, which is why a leak checker does not report it.
FuzzState& State() {
  static FuzzState* state = [] {
    auto* created = new FuzzState();
    scenetest::RegisterSceneTestTypes(created->registry);
    const std::filesystem::path data = std::filesystem::path(SQUADSURGE_SOURCE_DIR) / "tests/data/scene";
    std::error_code error;
    // Both the constructor and increment() report through the error code instead of throwing. A
    // missing folder therefore gives an empty template map, and an error midway ends the walk with
    // what was found so far.
    for (std::filesystem::recursive_directory_iterator it(data, error), end; !error && it != end;
         it.increment(error)) {
      if (it->path().extension() != ".prefab") continue;
      std::ifstream file(it->path(), std::ios::binary);
      std::stringstream text;
      text << file.rdbuf();
      // Keys are relative to the data folder with forward slashes on every platform:
      // tests/data/scene/A/B.prefab is stored as "A/B.prefab".
      created->templates[it->path().lexically_relative(data).generic_string()] = text.str();
    }
    return created;
  }();
  return *state;
}

// Called by the engine as its prefab source and directly by RunPrefab(), so both share one cache.
// It looks in the cache first, then at the current input, then among the seed files.
std::shared_ptr<const engine::Prefab> LoadTemplate(const std::string& key, std::string& error) {
  FuzzState& state = State();
  if (auto cached = state.parsed.find(key); cached != state.parsed.end()) return cached->second;
  const std::string* text = nullptr;
  if (key == kInputKey) {
    text = &state.input;
  } else if (auto found = state.templates.find(key); found != state.templates.end()) {
    text = &found->second;
  }
  if (!text) {
    error = "not found";
    return nullptr;
  }
  std::shared_ptr<const engine::Prefab> prefab = engine::Prefab::Parse(*text, key, state.registry, error);
  if (prefab) state.parsed[key] = prefab;
  return prefab;
}

// Pokes what was built the way game code would: events, copies of live objects, a frame.
void Exercise(engine::Runtime& runtime) {
  engine::Scene* scene = runtime.ActiveScene();
  if (!scene) return;
  // The roots are copied before anything is fired, because handlers run by the events can change
  // the scene's own root list during the walk.
  std::vector<engine::SceneObject*> roots;
  for (const auto& root : scene->RootObjects()) roots.push_back(root.get());
  for (engine::SceneObject* root : roots) {
    for (auto* gadget : root->GetComponentsInChildren<scenetest::Gadget>(true)) {
      gadget->Fire();
      gadget->onToggle().Invoke(true);
    }
    for (auto* button : root->GetComponentsInChildren<scenetest::Button>(true)) button->Click();
  }
  // Liveness is asked only after the events have run, since they may have changed the objects.
  // With a single root, front and back are the same object, so it is copied with itself as the
  // parent.
  if (!roots.empty() && roots.front()->IsLive()) engine::Instantiate(*roots.front(), roots.back(), true);
  runtime.RunFrame(0.02);
}

void RunScene(std::string_view text) {
  FuzzState& state = State();
  std::string error;
  std::shared_ptr<const engine::SceneDocument> document = engine::ParseSceneDocument(
      text, "Fuzz/Input.scene", engine::DocumentKind::Scene, state.registry, error);
  if (!document) return;
  engine::Runtime runtime;
  // The callback holds a reference to the local document. The runtime is declared after the
  // document and so is destroyed before it.
  runtime.RegisterScene("Fuzz", [&document](engine::Scene&) {
    engine::BuildScene(*document);
    return true;
  });
  runtime.LoadSceneNow("Fuzz");
  Exercise(runtime);
}

void RunPrefab() {
  std::string error;
  std::shared_ptr<const engine::Prefab> prefab = LoadTemplate(kInputKey, error);
  if (!prefab) return;
  engine::Runtime runtime;
  engine::SceneObject* first = engine::Instantiate(*prefab);
  // The second copy goes under the first, which exercises an explicit placement and a parent in
  // one call.
  engine::Instantiate(*prefab, engine::Vec3(1, 2, 3), engine::QuatFromEuler({0, 90, 0}), first);
  Exercise(runtime);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetConsoleLevel(engine::LogLevel::Off);
  FuzzState& state = State();
  engine::SceneAssets::SetRegistry(state.registry);
  // Prefab references met while loading are answered from memory by LoadTemplate.
  engine::SceneAssets::SetPrefabSource(&LoadTemplate);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzState& state = State();
  state.input.assign(reinterpret_cast<const char*>(data), size);
  // This must come before RunScene(), because a scene can ask for the input's key. A leftover
  // entry would hand this run the prefab of an earlier input; the seed entries may stay, as their
  // text does not change.
  state.parsed.erase(kInputKey);
  RunScene(state.input);
  RunPrefab();
  return 0;
}
