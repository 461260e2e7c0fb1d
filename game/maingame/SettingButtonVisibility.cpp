/*
 * Turns the scene controller's state into one yes-or-no answer and applies it to a canvas group
 * each LateUpdate. Input switches at once, while alpha moves step by step; alpha itself holds the
 * fade's progress, so a change midway reverses from the current value.
 */
#include "game/maingame/SettingButtonVisibility.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "game/maingame/MainGameSceneController.h"

bool SettingButtonVisibility::IsOffered() const {
  const MainGameSceneController* controller = _Controller.Get();
  // Without a controller the button stays offered.
  if (!controller) return true;
  const auto state = controller->GetSceneState();
  return state == MainGameSceneController::SceneState::Ready ||
         state == MainGameSceneController::SceneState::Setting;
}

void SettingButtonVisibility::Start() {
  // The first frame shows the right thing without a fade.
  if (engine::CanvasGroup* group = _Group.Get()) group->alpha = IsOffered() ? 1.0f : 0.0f;
  LateUpdate();
}

void SettingButtonVisibility::LateUpdate() {
  engine::CanvasGroup* group = _Group.Get();
  if (!group) return;
  const bool offered = IsOffered();
  group->interactable = offered;
  group->blocksRaycasts = offered;
  // With _FadeTime 0.2 and a 0.05 second frame the step is 0.25, four frames for a full fade; zero
  // or less jumps at once.
  const float step = _FadeTime > 0.0f ? engine::Time::DeltaTime() / _FadeTime : 1.0f;
  group->alpha = std::clamp(group->alpha + (offered ? step : -step), 0.0f, 1.0f);
}

void SettingButtonVisibility::Describe(engine::ComponentType<SettingButtonVisibility>& type) {
  type.Field("_Controller", &SettingButtonVisibility::_Controller)
      .Field("_Group", &SettingButtonVisibility::_Group)
      .Field("_FadeTime", &SettingButtonVisibility::_FadeTime);
}
