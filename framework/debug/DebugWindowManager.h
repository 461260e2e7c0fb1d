#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/core/Objects.h"
#include "engine/core/SceneObject.h"
#include "framework/core/SingletonBehaviour.h"

namespace Orvane {

// The debug-window manager of development builds; here it removes its object at creation, after
// the singleton check.
class DebugWindowManager : public SingletonBehaviour<DebugWindowManager> {
 public:
  void Awake() override {
    SingletonBehaviour::Awake();
    engine::Destroy(Owner());
  }

  std::string _DebugWinSkin;  // asset key of the debug windows' GUI skin (unused: nothing is drawn)
  engine::Vec2 _WindowPos{0.0f};
  engine::Vec2 _BaseScreenSize{1080.0f, 1920.0f};
};

}  // namespace Orvane
