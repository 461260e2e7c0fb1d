#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
template <class T>
class ComponentType;
}  // namespace engine

namespace Orvane {

// Spins its object about its own local axes at a constant speed.
class AddRotation : public engine::Component {
 public:
  // Degrees per second about each local axis.
  engine::Vec3 RotateAngleSpeed() const { return _RotateAngleSpeed; }
  // Applies from the next frame.
  void SetRotateAngleSpeed(engine::Vec3 degreesPerSecond) { _RotateAngleSpeed = degreesPerSecond; }

  // Every frame: turns by the speed times the frame time.
  void Update() override;

  // Registers the fields scene data may set.
  static void Describe(engine::ComponentType<AddRotation>& type);

 private:
  engine::Vec3 _RotateAngleSpeed{0.0f};
  // The last frame's turn and its rotation: with a steady frame time and speed the turn repeats,
  // and its sines and cosines need not be taken again.
  engine::Vec3 m_lastTurn{0.0f};
  engine::Quat m_lastTurnRotation = engine::kIdentityRotation;
};

}  // namespace Orvane
