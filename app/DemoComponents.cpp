/*
 * Gives the demo scene its two component types and registers them under the names that scene data
 * uses, including OnClick as a method a button can be bound to.
 */
#include "app/DemoComponents.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"
#include "engine/scene/ComponentRegistry.h"

namespace app {

// Scaled by frame time: 90 degrees per second at 1/60 s turns 1.5 degrees a frame.
void DemoSpin::Update() { GetTransform().Rotate(degreesPerSecond * engine::Time::DeltaTime()); }

void DemoClickCounter::OnClick() {
  ++clicks;
  engine::Log::Info("[Demo] button clicked {0} times", clicks);
  if (label) label->text = "Clicked " + std::to_string(clicks) + (clicks == 1 ? " time" : " times");
}

void RegisterDemoComponents(engine::ComponentRegistry& registry) {
  registry.Register<DemoSpin>("DemoSpin").Field("degreesPerSecond", &DemoSpin::degreesPerSecond);
  registry.Register<DemoClickCounter>("DemoClickCounter")
      .Field("label", &DemoClickCounter::label)
      .Field("clicks", &DemoClickCounter::clicks)
      .Method("OnClick", &DemoClickCounter::OnClick);
}

}  // namespace app
