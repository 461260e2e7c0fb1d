#pragma once

#include "engine/core/Ref.h"
#include "framework/debug/DebugOnlyObject.h"

namespace engine {
template <class T>
class ComponentType;
}

class MainGameSceneController;

// The main game's debug window of development builds. Like every debug window it removes its
// object at creation, so it never shows or runs.
class MainGameDebugWindow : public Orvane::DebugWindow {
 public:
  // The editor's reset: points the window at the main game scene controller of the loaded scenes.
  void Reset();
  // The controller the window would drive.
  MainGameSceneController* SceneController() const { return _SceneController.Get(); }

  // Registers the editor-set reference.
  static void Describe(engine::ComponentType<MainGameDebugWindow>& type);

 private:
  engine::Ref<MainGameSceneController> _SceneController;
};
