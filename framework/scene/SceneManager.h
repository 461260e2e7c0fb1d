#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/platform/Listener.h"
#include "engine/task/Task.h"
#include "framework/core/SingletonBehaviour.h"
#include "framework/scene/SceneConfig.h"
#include "framework/scene/SceneController.h"

namespace Orvane {

// The single owner of scene changes: keeps the scene configurations by key, records each loaded
// scene's controller, and runs one change (or reload) at a time as a frame task on the
// application-wide runner. Lives in the resident scene, which no configuration names.
class SceneManager : public SingletonBehaviour<SceneManager> {
 public:
  // One registered controller.
  class ManageInfo {
   public:
    explicit ManageInfo(SceneController* controller) : controller(controller) {}
    engine::Ref<SceneController> controller;
    bool isEnable = true;
  };

  engine::Listener<> OnBeginChangeSceneListener;
  engine::Listener<> OnEndChangeSceneListener;

  // --- Static operations (reach the instance) ----------------------------------------------
  static bool IsInitialized();
  static bool IsDoingSceneChange();
  // Keeps the caller's list itself (not a copy); forgets every registered controller.
  static bool Initialize(SceneConfigList& sceneConfigList);
  static bool ChangeScene(const std::string& sceneKeyName);
  static bool ReloadScene();
  static std::shared_ptr<SceneConfig> SearchSceneConfig(const std::string& sceneKeyName);

  // --- Scene functions: need no instance --------------------------------------------------
  static engine::SceneHandle GetSceneByName(const std::string& sceneName);
  static void AddScene(const std::string& sceneName);
  static void UnloadScene(const std::string& sceneName);
  static bool IsExistScene(const std::string& sceneName);

  // --- Instance operations ----------------------------------------------------------------
  void RegistSceneController(SceneController* controller);
  SceneController* SearchSceneController(const std::string& sceneName) const;
  SceneController* SearchActiveParentSceneController() const;
  // Unset (nullopt) before the first change; otherwise the enabled entries' controllers.
  std::optional<std::vector<SceneController*>> GetActiveSceneControllers() const;

  // Every frame: drops the entries disabled during a change.
  void Update() override;

 private:
  bool _Initialize(SceneConfigList& sceneConfigList);
  bool _ChangeScene(const std::string& sceneKeyName);
  bool _ReloadScene();
  ManageInfo* SearchSceneManageInfo(const std::string& sceneName);
  const ManageInfo* SearchSceneManageInfo(const std::string& sceneName) const;
  SceneController* LiveControllerOf(const std::string& sceneName);
  static std::vector<std::string> DiffAddTargetScene(const SceneConfig* oldConfig, const SceneConfig& newConfig);
  static std::vector<std::string> DiffDelTargetScene(const SceneConfig* oldConfig, const SceneConfig& newConfig);
  // Starts the change sequence on the application-wide runner; at its end clears the change
  // flag, then invokes the end listener.
  void RunChange(std::shared_ptr<SceneConfig> config, std::vector<std::string> add, std::vector<std::string> del);
  engine::Task ChangeSceneCoroutine(std::shared_ptr<SceneConfig> config, std::vector<std::string> addSceneNameList,
                                    std::vector<std::string> delSceneNameList);
  void TerminateAndUnload(const std::vector<std::string>& delSceneNameList);
  void ResetKeptScenes(const SceneConfig& config);
  // Takes on a scene of that name that is already loaded or loading (the scene the process was
  // launched with) instead of loading a second copy; its controller, created before this manager
  // existed, is registered now. False when no such scene is there.
  bool AdoptLoadedScene(const std::string& sceneName);
  bool AllExitEffectsEnded() const;
  bool AllEnterEffectsEnded() const;

  SceneConfigList* sceneConfigList = nullptr;
  std::vector<ManageInfo> sceneManageInfoList;
  std::shared_ptr<SceneConfig> activeSceneConfig;
  bool isDoingSceneChange = false;
  bool isInitialized = false;
};

}  // namespace Orvane
