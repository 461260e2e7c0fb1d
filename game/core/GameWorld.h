#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/task/Task.h"
#include "framework/scene/SceneConfig.h"

// The start-up component of the resident scene: brings the game from launch to its first scene
// change (settings, random seed, scene manager, game data, sound volumes, then "Preload").
class GameWorld : public engine::Component {
 public:
  static inline const std::string GameWorldSceneName = "GameWorld";

  GameWorld();

  // The start-up hook: runs once per launch before the first scene's objects are created and
  // makes sure the resident scene is loading.
  static void FastSetup();
  // Registers FastSetup with the runtime's start-up hooks (once per process).
  static void RegisterStartupHook();

  // At creation: runs the start-up sequence as a frame task of this component.
  void Awake() override;

  // The scene configurations handed to the scene manager; fixed in code.
  Orvane::SceneConfigList SceneConfig;

 private:
  engine::Task SetupCoroutine();
  void InitializeSystem();
  engine::Task PreloadSound();
  engine::Task WaitInitializeGameWorld();
};
