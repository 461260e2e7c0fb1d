#pragma once

#include "engine/core/Component.h"
#include "engine/scene/Event.h"

namespace engine {
template <class T>
class ComponentType;
}  // namespace engine

namespace Orvane {

// A scene-bound event fired once, when the object first starts: lets scene data set things
// going (show a hint, play an effect) without a component of its own.
class StartEventTrigger : public engine::Component {
 public:
  // Before the object's first frame: the start event.
  void Start() override;

  // Bindable in scene data; listeners may also be added in code.
  engine::Event<> _OnStartEvent;

  // Registers the fields scene data may set.
  static void Describe(engine::ComponentType<StartEventTrigger>& type);
};

}  // namespace Orvane
