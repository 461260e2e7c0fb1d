/*
 * Adds seven component classes to the registry in one call, including the music, merge praise,
 * settings-button visibility and stage result view. Each class needs its full header here, and its
 * string is a literal that does not follow a rename of the class.
 */
#include "game/maingame/MainGameComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/debug/MainGameDebugWindow.h"
#include "game/maingame/MainGameMusic.h"
#include "game/maingame/MergePraise.h"
#include "game/maingame/MainGameSceneController.h"
#include "game/maingame/SettingButtonVisibility.h"
#include "game/maingame/StageResultView.h"
#include "game/maingame/StageManager.h"

void RegisterMainGameComponents(engine::ComponentRegistry& registry) {
  registry.Register<MainGameSceneController>("MainGameSceneController");
  registry.Register<StageManager>("StageManager");
  registry.Register<MainGameDebugWindow>("MainGameDebugWindow");
  registry.Register<MainGameMusic>("MainGameMusic");
  registry.Register<MergePraise>("MergePraise");
  registry.Register<SettingButtonVisibility>("SettingButtonVisibility");
  registry.Register<StageResultView>("StageResultView");
}
