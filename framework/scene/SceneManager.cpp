/*
 * Switches between sets of scenes, each set given by a configuration found by key. A request
 * passes the guards in _ChangeScene or _ReloadScene, is turned into a list of scenes to add and a
 * list to delete, and RunChange starts ChangeSceneCoroutine with them. The coroutine spreads the
 * work over frames: exit effects, unload, load, initialise, build, activate, enter effects.
 * Controllers reach sceneManageInfoList through RegistSceneController, and isDoingSceneChange
 * keeps a second request out until the running one ends. Initialize has to come first, since
 * without a list no key is found.
 */
#include "framework/scene/SceneManager.h"

#include <algorithm>

#include "engine/core/Find.h"
#include "engine/core/Runtime.h"
#include "engine/task/Waits.h"
#include "framework/core/SystemUtility.h"

namespace Orvane {

// --- Static operations ----------------------------------------------------------------------

bool SceneManager::IsInitialized() { return Instance()->isInitialized; }
bool SceneManager::IsDoingSceneChange() { return Instance()->isDoingSceneChange; }
bool SceneManager::Initialize(SceneConfigList& list) { return Instance()->_Initialize(list); }
bool SceneManager::ChangeScene(const std::string& key) { return Instance()->_ChangeScene(key); }
bool SceneManager::ReloadScene() { return Instance()->_ReloadScene(); }

// The first entry with a matching key wins, and null entries are skipped. An unknown key, or a
// search before Initialize, gives null.
std::shared_ptr<SceneConfig> SceneManager::SearchSceneConfig(const std::string& sceneKeyName) {
  const SceneConfigList* list = Instance()->sceneConfigList;
  if (!list) return nullptr;
  for (const auto& config : *list) {
    if (config && config->sceneKeyName == sceneKeyName) return config;
  }
  return nullptr;
}

engine::SceneHandle SceneManager::GetSceneByName(const std::string& sceneName) {
  return engine::Runtime::Current().GetSceneByName(sceneName);
}

void SceneManager::AddScene(const std::string& sceneName) { engine::Runtime::Current().LoadSceneAsync(sceneName); }

void SceneManager::UnloadScene(const std::string& sceneName) {
  engine::Runtime::Current().UnloadSceneAsync(sceneName);
}

bool SceneManager::IsExistScene(const std::string& sceneName) {
  return static_cast<bool>(GetSceneByName(sceneName));
}

// --- Registration ---------------------------------------------------------------------------

bool SceneManager::_Initialize(SceneConfigList& list) {
  sceneManageInfoList.clear();
  // Only the address is kept, so the list must outlive every later key search.
  sceneConfigList = &list;
  isInitialized = true;
  return true;
}

// Keeps one live controller per scene name: a second one is logged and dropped, even if the first
// entry is already disabled. An entry whose controller reference is empty does not block its name,
// so a reloaded scene can register again.
void SceneManager::RegistSceneController(SceneController* controller) {
  const ManageInfo* existing = SearchSceneManageInfo(controller->GetSceneName());
  if (existing && existing->controller) {
    engine::Log::Info("SceneControllerの二重登録を検知しました");
    return;
  }
  sceneManageInfoList.emplace_back(controller);
}

void SceneManager::Update() {
  if (!IsInitialized()) return;
  std::erase_if(sceneManageInfoList, [](const ManageInfo& info) { return !info.isEnable; });
}

// The result points into the vector, so a registration or the erase in Update can leave it
// dangling. Use it at once and look it up again after a wait.
SceneManager::ManageInfo* SceneManager::SearchSceneManageInfo(const std::string& sceneName) {
  for (ManageInfo& info : sceneManageInfoList) {
    if (info.controller && info.controller->GetSceneName() == sceneName) return &info;
  }
  return nullptr;
}

const SceneManager::ManageInfo* SceneManager::SearchSceneManageInfo(const std::string& sceneName) const {
  return const_cast<SceneManager*>(this)->SearchSceneManageInfo(sceneName);
}

SceneController* SceneManager::SearchSceneController(const std::string& sceneName) const {
  for (const ManageInfo& info : sceneManageInfoList) {
    if (info.controller && info.controller->GetSceneName() == sceneName) return info.controller.Get();
  }
  return nullptr;
}

SceneController* SceneManager::SearchActiveParentSceneController() const {
  return activeSceneConfig ? SearchSceneController(activeSceneConfig->ParentSceneName()) : nullptr;
}

std::optional<std::vector<SceneController*>> SceneManager::GetActiveSceneControllers() const {
  if (!activeSceneConfig) return std::nullopt;
  std::vector<SceneController*> controllers;
  for (const ManageInfo& info : sceneManageInfoList) {
    if (info.isEnable && info.controller) controllers.push_back(info.controller.Get());
  }
  return controllers;
}

SceneController* SceneManager::LiveControllerOf(const std::string& sceneName) {
  ManageInfo* info = SearchSceneManageInfo(sceneName);
  return info ? info->controller.Get() : nullptr;
}

// --- Change requests ------------------------------------------------------------------------

std::vector<std::string> SceneManager::DiffAddTargetScene(const SceneConfig* oldConfig, const SceneConfig& newConfig) {
  if (!oldConfig) return *newConfig.sceneLayerNameList;
  std::vector<std::string> add;
  for (const std::string& name : *newConfig.sceneLayerNameList) {
    if (!oldConfig->IsExistScene(name)) add.push_back(name);
  }
  return add;
}

// Gives the layers found only in the old configuration. Going from {A, B} to {B, C},
// DiffAddTargetScene returns {C} and this returns {A}; B is in neither list and stays loaded.
std::vector<std::string> SceneManager::DiffDelTargetScene(const SceneConfig* oldConfig, const SceneConfig& newConfig) {
  std::vector<std::string> del;
  if (!oldConfig) return del;
  for (const std::string& name : *oldConfig->sceneLayerNameList) {
    if (!newConfig.IsExistScene(name)) del.push_back(name);
  }
  return del;
}

// True means the change was started, not that it has finished. A request during a running change
// is refused, not queued.
bool SceneManager::_ChangeScene(const std::string& sceneKeyName) {
  if (isDoingSceneChange) {
    engine::Log::Warning("[SceneManager] シーン切り替え中にシーン切り替えが呼ばれました sceneKeyName:{0} ", sceneKeyName);
    return false;
  }
  std::shared_ptr<SceneConfig> config = SearchSceneConfig(sceneKeyName);
  if (!config) {
    engine::Log::Info("[SceneManager] SceneConfigが取得出来ませんでした sceneKeyName:{0} ", sceneKeyName);
    return false;
  }
  std::vector<std::string> add = DiffAddTargetScene(activeSceneConfig.get(), *config);
  std::vector<std::string> del = DiffDelTargetScene(activeSceneConfig.get(), *config);
  engine::Log::Info("[SceneManager] {0} シーンへ切り替えます", sceneKeyName);
  // Set before the listener runs, so a listener that asks for another change is refused.
  isDoingSceneChange = true;
  SystemUtility::SafeCall(OnBeginChangeSceneListener);
  RunChange(std::move(config), std::move(add), std::move(del));
  return true;
}

bool SceneManager::_ReloadScene() {
  if (isDoingSceneChange) return false;
  if (!activeSceneConfig) {
    engine::Log::Warning("[SceneManager] シーンが存在していない状態でリロードされようとしています");
    return false;
  }
  isDoingSceneChange = true;
  SystemUtility::SafeCall(OnBeginChangeSceneListener);
  const std::vector<std::string> layers = *activeSceneConfig->sceneLayerNameList;
  // Passing all layers as both lists unloads and loads each scene anew instead of keeping any.
  RunChange(activeSceneConfig, layers, layers);
  return true;
}

void SceneManager::RunChange(std::shared_ptr<SceneConfig> config, std::vector<std::string> add,
                             std::vector<std::string> del) {
  engine::TaskHandle handle =
      engine::Runtime::Current().AppTasks().Start(ChangeSceneCoroutine(std::move(config), std::move(add), std::move(del)));
  engine::Ref<SceneManager> self(this);
  // The manager may be gone when the task ends, hence the test of the Ref. With the flag cleared
  // first, an end listener can start the next change at once.
  handle.OnEnd([self] {
    if (!self) return;
    self->isDoingSceneChange = false;
    SystemUtility::SafeCall(self->OnEndChangeSceneListener);
  });
}

// --- The change sequence --------------------------------------------------------------------

bool SceneManager::AllExitEffectsEnded() const {
  // Gathered again on each test, so the loop never uses a controller pointer from an earlier
  // frame. With no enabled controller the answer is true.
  const auto controllers = GetActiveSceneControllers().value_or(std::vector<SceneController*>{});
  for (SceneController* controller : controllers) {
    if (!controller->IsEndChangeEffectorOut()) return false;
  }
  return true;
}

bool SceneManager::AllEnterEffectsEnded() const {
  const auto controllers = GetActiveSceneControllers().value_or(std::vector<SceneController*>{});
  for (SceneController* controller : controllers) {
    if (!controller->IsEndChangeEffectorIn()) return false;
  }
  return true;
}

// Terminate runs while the controller still exists, ahead of the unload request. Disabling the
// entry takes it out of GetActiveSceneControllers straight away, so the enter effects never see
// it; Update erases it later.
void SceneManager::TerminateAndUnload(const std::vector<std::string>& delSceneNameList) {
  for (const std::string& name : delSceneNameList) {
    engine::Log::Info("[SceneManager] {0} シーン削除", name);
    if (SceneController* controller = LiveControllerOf(name)) controller->Terminate();
    UnloadScene(name);
    if (ManageInfo* info = SearchSceneManageInfo(name)) info->isEnable = false;
  }
}

// Has to run while activeSceneConfig is still the old configuration and not null: a scene is kept
// when both the old and the new one name it.
void SceneManager::ResetKeptScenes(const SceneConfig& config) {
  for (const std::string& name : *activeSceneConfig->sceneLayerNameList) {
    if (!config.IsExistScene(name)) continue;
    if (SceneController* controller = LiveControllerOf(name)) controller->Reset();
  }
}

bool SceneManager::AdoptLoadedScene(const std::string& sceneName) {
  const engine::SceneHandle scene = GetSceneByName(sceneName);
  // A scene on its way out does not count, so the caller loads a fresh copy.
  if (!scene || scene->GetState() == engine::Scene::State::Unloading) return false;
  if (!LiveControllerOf(sceneName)) {
    // The search covers more than this scene, hence the name test. A scene still loading may have
    // no controller yet; that one registers itself in Awake.
    for (SceneController* controller : engine::FindObjectsOfType<SceneController>(true)) {
      if (controller->GetSceneName() != sceneName) continue;
      RegistSceneController(controller);
      break;
    }
  }
  return true;
}

// Parameters are taken by value because the caller returns while the sequence is still waiting;
// the coroutine's frame then owns the lists and shares the configuration for as long as it runs.
engine::Task SceneManager::ChangeSceneCoroutine(std::shared_ptr<SceneConfig> config,
                                                std::vector<std::string> addSceneNameList,
                                                std::vector<std::string> delSceneNameList) {
  using engine::Log;
  // Nothing to load or unload, as when the active key is requested again: no effects run and
  // activeSceneConfig stays as it is.
  if (addSceneNameList.empty() && delSceneNameList.empty()) co_return;

  if (activeSceneConfig) {
    Log::Info("[SceneManager] PrevシーンのOUT演出開始");
    const std::vector<SceneController*> leaving = GetActiveSceneControllers().value();
    for (SceneController* controller : leaving) controller->BeginChangeEffectorOut();
    // Each wait tests first, then waits a frame at a time.
    while (!AllExitEffectsEnded()) co_await engine::NextFrame();
    Log::Info("[SceneManager] PrevシーンのOUT演出終了");
    Log::Info("[SceneManager] Prevシーンの削除開始");
    TerminateAndUnload(delSceneNameList);
    // Waits for the old scenes to vanish. On a reload the same names are added next, and the
    // lookups by name would otherwise meet the old copies.
    for (const std::string& name : delSceneNameList) {
      while (IsExistScene(name)) co_await engine::NextFrame();
    }
    Log::Info("[SceneManager] Prevシーンの削除終了");
  }

  if (activeSceneConfig) ResetKeptScenes(*config);
  Log::Info("[SceneManager] 新規シーンの追加開始");
  for (const std::string& name : addSceneNameList) {
    Log::Info("[SceneManager] {0} シーン追加", name);
    if (!AdoptLoadedScene(name)) AddScene(name);
  }
  for (const std::string& name : addSceneNameList) {
    const engine::SceneHandle scene = GetSceneByName(name);
    while (scene && !scene->IsLoaded()) co_await engine::NextFrame();
  }
  Log::Info("[SceneManager] 新規シーンの追加終了");

  if (engine::SceneHandle parent = GetSceneByName(config->ParentSceneName())) {
    engine::Runtime::Current().SetActiveScene(*parent);
  }
  // From here on the new layers are the active set. On the very first change this also makes
  // GetActiveSceneControllers return a list, which the value() call below needs.
  activeSceneConfig = config;

  const std::vector<std::string>& layers = *config->sceneLayerNameList;
  Log::Info("[SceneManager] シーン初期化(OnInitialize)");
  // Kept scenes that are already initialised and built skip both steps. Going from {A, B} to {B,
  // C}, C gets Initialize, Build and Active, while B plays its exit effect, gets Reset, and then
  // only Active and its enter effect.
  for (const std::string& name : layers) {
    SceneController* controller = LiveControllerOf(name);
    if (controller && !controller->IsInitialized()) controller->Initialize();
  }
  Log::Info("[SceneManager] 未初期化シーンの初期化開始(OnInitialize)");
  for (const std::string& name : layers) {
    for (;;) {
      // Looked up again each frame, as entries may move or appear during the wait. Each layer must
      // have an initialised controller before the change goes on.
      SceneController* controller = LiveControllerOf(name);
      if (controller && controller->IsInitialized()) break;
      co_await engine::NextFrame();
    }
  }
  Log::Info("[SceneManager] 未構築シーンの構築開始(OnBuild)");
  for (const std::string& name : layers) {
    SceneController* controller = LiveControllerOf(name);
    if (controller && !controller->IsBuildComplete() && !controller->IsBuilding()) controller->Build();
  }
  for (const std::string& name : layers) {
    for (;;) {
      SceneController* controller = LiveControllerOf(name);
      if (!controller || !controller->IsBuilding()) break;
      co_await engine::NextFrame();
    }
  }
  Log::Info("[SceneManager] シーンのアクティブ化開始");
  for (const std::string& name : layers) {
    if (SceneController* controller = LiveControllerOf(name)) controller->Active();
  }
  Log::Info("[SceneManager] NextシーンのIN演出開始");
  const std::vector<SceneController*> entering = GetActiveSceneControllers().value();
  for (SceneController* controller : entering) controller->BeginChangeEffectorIn();
  while (!AllEnterEffectsEnded()) co_await engine::NextFrame();
  Log::Info("[SceneManager] NextシーンのIN演出終了");
  Log::Info("[SceneManager] シーン切り替え done");
}

}  // namespace Orvane
