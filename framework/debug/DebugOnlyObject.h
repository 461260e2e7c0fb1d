#pragma once

#include "engine/core/Component.h"
#include "engine/core/Objects.h"
#include "engine/core/SceneObject.h"

namespace Orvane {

// Marks a development-only object: it removes itself (with its children) as soon as it is created.
class DebugOnlyObject : public engine::Component {
 public:
  void Awake() override { engine::Destroy(Owner()); }
};

// Base of the in-game debug windows; like every development-only object, it removes its object
// at creation, so shipped builds never show one.
class DebugWindow : public engine::Component {
 public:
  void Awake() override { engine::Destroy(Owner()); }
};

class RootDebugWindow : public DebugWindow {};
class StageLoadDebugWindow : public DebugWindow {};
class SystemInfoDebugWindow : public DebugWindow {};
class UserDebugWindow : public DebugWindow {};
class AdsDebugWindow : public DebugWindow {};

// A development shortcut marker; it has no behaviour.
class DebugShortcut : public engine::Component {};

}  // namespace Orvane
