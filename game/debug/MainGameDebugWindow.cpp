/*
 * Ties the debug window to the main game scene controller, either by searching for one in Reset or
 * through the reference field described for scene data.
 */
#include "game/debug/MainGameDebugWindow.h"

#include "engine/core/Find.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/maingame/MainGameSceneController.h"

void MainGameDebugWindow::Reset() {
  _SceneController =
      engine::Ref<MainGameSceneController>(engine::FindObjectOfType<MainGameSceneController>());
}

void MainGameDebugWindow::Describe(engine::ComponentType<MainGameDebugWindow>& type) {
  type.Field("_SceneController", &MainGameDebugWindow::_SceneController);
}
