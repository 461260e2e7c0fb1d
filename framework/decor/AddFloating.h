#pragma once

#include "engine/core/Component.h"
#include "engine/task/Task.h"

namespace engine {
template <class T>
class ComponentType;
}  // namespace engine

namespace Orvane {

// Bobs its object up and down in local y between -FloatingHeight and +FloatingHeight with a
// period of FloatingDuration, after a first quarter-period leg to half the height.
class AddFloating : public engine::Component {
 public:
  float FloatingHeight() const { return _FloatingHeight; }
  // Applies from the next leg of the motion.
  void SetFloatingHeight(float height) { _FloatingHeight = height; }
  float FloatingDuration() const { return _FloatingDuration; }
  // Applies from the next leg of the motion.
  void SetFloatingDuration(float seconds) { _FloatingDuration = seconds; }

  // At creation: starts the motion; it stops for good when the object is deactivated.
  void Awake() override;

  // Registers the fields scene data may set.
  static void Describe(engine::ComponentType<AddFloating>& type);

 private:
  engine::Task AnimationFlow();

  float _FloatingHeight = 0.0f;
  float _FloatingDuration = 0.0f;
};

}  // namespace Orvane
