#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/task/Task.h"
#include "framework/scene/SceneController.h"

namespace engine {
template <class T>
class ComponentType;
}

class MainCamera;
class Player;
class SettingWindow;
class TouchAction;
class Window;

// The scene controller of "MainGame": has the stage manager build stage 0, then runs the scene's
// top-level flow: waiting for the first sideways swipe, the run under swipe steering, the
// settings window, and the interstitial shown before the scene is reloaded for the next play.
class MainGameSceneController : public Orvane::SceneController {
 public:
  enum class SceneState : std::int32_t {
    None = 0,              // building, or a reload has begun
    Ready = 1,             // built; waiting for the first sideways swipe
    Free = 2,              // the squad runs under swipe steering
    Setting = 3,           // the settings window is up
    ShowInterstitial = 4,  // the stage is over; an interstitial may be showing
  };

  // The settings button: opens the settings window, in Ready only.
  void OnSettingButton();
  // The restart control at the end of a stage: shows an interstitial when one is ready, then reloads.
  void OnRestart();
  // Reloads the main game scene; this controller goes back to None and ends with the scene.
  void ToNextStage();

  // The current state.
  SceneState GetSceneState() const { return sceneState; }

  // Registers the editor-set references and the operations the scene's UI calls.
  static void Describe(engine::ComponentType<MainGameSceneController>& type);

 protected:
  // Once, after the scene became active: the fades, then the stage manager is created and given
  // the stage parent.
  void OnInitialize() override;
  // Once, after OnInitialize: finds the settings window, wires it and starts the build.
  void OnBuild() override;
  // Every frame: the work of Ready and Free.
  void OnUpdate() override;
  // Before the scene is unloaded: nothing to tidy, everything goes with the scene.
  void OnTerminate() override {}

 private:
  // Switches state and runs the entry action of the new one; nothing when it is already current.
  void ChangeState(SceneState _state);
  void State_Ready();
  void State_Free();
  void StateIn_Free();
  void StateIn_Setting();
  void StateIn_ShowInterstitial();
  // The settings window has finished closing.
  void OnCloseSetting(Window* _win);
  // The interstitial was closed or could not be shown.
  void OnCloseInterstitial();
  void SetEvents();
  // Builds stage 0 and waits for the stage manager; then the scene is Ready.
  engine::Task BuildCoroutine();

  engine::Ref<engine::SceneObject> _ParentStage;
  engine::Ref<TouchAction> _TouchAction;
  engine::Ref<Player> _Player;
  engine::Ref<MainCamera> _MainCamera;
  SceneState sceneState = SceneState::None;
  engine::Ref<SettingWindow> settingWin;
};
