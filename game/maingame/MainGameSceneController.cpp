#include "game/maingame/MainGameSceneController.h"

#include "engine/core/Find.h"
#include "engine/platform/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "framework/scene/SceneManager.h"
#include "game/gameplay/MainCamera.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/TouchAction.h"
#include "game/maingame/StageManager.h"
#include "game/scene/SceneUtility.h"
#include "game/services/AppLovinMaxController.h"
#include "game/ui/SettingWindow.h"

using engine::Log;

namespace {
// Every play of the main game builds the same stage; the next play is a reload, not another id.
constexpr std::int32_t kStageId = 0;
}  // namespace

void MainGameSceneController::OnInitialize() {
  SetChangeEffectorIn(SceneUtility::FadeInEffectorCoroutine(-1));
  SetChangeEffectorOut(SceneUtility::FadeOutEffectorCoroutine(-1));
  // Created in the active scene, which is this one by now, so it goes with the scene.
  StageManager::CreateInstance()->Initialize(_ParentStage.Get());
}

void MainGameSceneController::OnBuild() {
  // The window sits inactive in the layout until it is opened.
  settingWin = engine::Ref<SettingWindow>(engine::FindObjectOfType<SettingWindow>(true));
  SetEvents();
  StartTask(BuildCoroutine());
}

void MainGameSceneController::SetEvents() {
  SettingWindow* window = settingWin.Get();
  if (!window) {
    Log::Warning(
        "[MainGameSceneController] no SettingWindow in the loaded scenes; the settings button does nothing");
    return;
  }
  // The window may outlive this controller (it could sit in another scene), so it holds a handle.
  const engine::Ref<MainGameSceneController> self(this);
  window->OnCloseListener += [self](Window* closed) {
    if (self) self->OnCloseSetting(closed);
  };
}

engine::Task MainGameSceneController::BuildCoroutine() {
  if (StageManager* stages = StageManager::Instance()) stages->BuildStage(kStageId);
  // A refused build never raised the flag, so the scene still becomes Ready, without a map.
  co_await engine::WaitWhile([] {
    const StageManager* stages = StageManager::Instance();
    return stages && stages->IsLoading();
  });
  co_await engine::NextFrame();
  EndBuild();
  ChangeState(SceneState::Ready);
}

void MainGameSceneController::OnUpdate() {
  switch (sceneState) {
    case SceneState::Ready:
      State_Ready();
      break;
    case SceneState::Free:
      State_Free();
      break;
    default:
      break;
  }
}

void MainGameSceneController::ChangeState(SceneState _state) {
  if (_state == sceneState) return;
  sceneState = _state;
  switch (_state) {
    case SceneState::Free:
      StateIn_Free();
      break;
    case SceneState::Setting:
      StateIn_Setting();
      break;
    case SceneState::ShowInterstitial:
      StateIn_ShowInterstitial();
      break;
    default:
      break;
  }
}

void MainGameSceneController::State_Ready() {
  TouchAction* touch = _TouchAction.Get();
  if (!touch) return;
  const SwipeType swipe = touch->GetSwipeType();
  if (swipe == SwipeType::Left || swipe == SwipeType::Right) ChangeState(SceneState::Free);
}

void MainGameSceneController::State_Free() {
  Player* player = _Player.Get();
  TouchAction* touch = _TouchAction.Get();
  if (player && touch) player->SetSwipe(touch->GetSwipeDistance());
}

void MainGameSceneController::StateIn_Free() {
  if (Player* player = _Player.Get()) {
    player->GameStart();
  } else {
    Log::Warning("[MainGameSceneController] _Player is not set; the run has no squad to start");
  }
  if (MainCamera* camera = _MainCamera.Get()) camera->ChaseStart();
  if (AppLovinMaxController* ads = AppLovinMaxController::Instance()) ads->SetBannerShowing(true);
}

void MainGameSceneController::StateIn_Setting() {
  if (SettingWindow* window = settingWin.Get()) {
    window->Open(false);
    return;
  }
  // Without a window nothing would ever close it: stay where a swipe can still start the run.
  ChangeState(SceneState::Ready);
}

void MainGameSceneController::OnCloseSetting(Window* /*_win*/) { ChangeState(SceneState::Ready); }

void MainGameSceneController::StateIn_ShowInterstitial() {
  AppLovinMaxController* ads = AppLovinMaxController::Instance();
  if (!ads) {
    ToNextStage();
    return;
  }
  // The adapter is resident and outlives this scene: a late notification must find the
  // controller gone rather than call into it.
  const engine::Ref<MainGameSceneController> self(this);
  const auto onClose = [self] {
    if (self) self->OnCloseInterstitial();
  };
  ads->OnInterstitialFailedToDisplay.Clear();
  ads->OnInterstitialFailedToDisplay += onClose;
  ads->OnInterstitialHidden.Clear();
  ads->OnInterstitialHidden += onClose;
  if (ads->IsInterstitialReady()) {
    ads->ShowInterstitial();
  } else {
    ToNextStage();
  }
}

void MainGameSceneController::OnCloseInterstitial() {
  if (sceneState == SceneState::ShowInterstitial) ToNextStage();
}

void MainGameSceneController::OnSettingButton() {
  if (sceneState == SceneState::Ready) ChangeState(SceneState::Setting);
}

void MainGameSceneController::OnRestart() { ChangeState(SceneState::ShowInterstitial); }

void MainGameSceneController::ToNextStage() {
  const engine::Ref<MainGameSceneController> self(this);
  // A refused reload (a change already running) leaves this controller in None; a later
  // OnRestart tries again.
  if (Orvane::SceneManager::Instance()) Orvane::SceneManager::ReloadScene();
  if (self) ChangeState(SceneState::None);
}

void MainGameSceneController::Describe(engine::ComponentType<MainGameSceneController>& type) {
  type.Field("_ParentStage", &MainGameSceneController::_ParentStage)
      .Field("_TouchAction", &MainGameSceneController::_TouchAction)
      .Field("_Player", &MainGameSceneController::_Player)
      .Field("_MainCamera", &MainGameSceneController::_MainCamera)
      .Method("OnSettingButton", &MainGameSceneController::OnSettingButton)
      .Method("OnRestart", &MainGameSceneController::OnRestart)
      .Method("ToNextStage", &MainGameSceneController::ToNextStage);
}
