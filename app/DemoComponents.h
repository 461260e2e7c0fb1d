#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace engine {
class ComponentRegistry;
}

namespace app {

// Turns its object at a steady rate (degrees per second about each axis).
class DemoSpin : public engine::Component {
 public:
  engine::Vec3 degreesPerSecond{0.0f, 90.0f, 0.0f};
  void Update() override;
};

// Counts clicks of a button bound to OnClick in scene data and shows the count on a label.
class DemoClickCounter : public engine::Component {
 public:
  engine::Ref<engine::Text> label;
  int clicks = 0;
  void OnClick();
};

// The demo scene's own component types.
void RegisterDemoComponents(engine::ComponentRegistry& registry);

}  // namespace app
