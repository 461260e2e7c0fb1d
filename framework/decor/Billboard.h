#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"

namespace engine {
template <class T>
class ComponentType;
}  // namespace engine

namespace Orvane {

// Turns its object every frame so that its forward axis follows the camera's viewing direction
// (its back faces the camera), on the enabled components of that direction only: with Y off it
// turns about the vertical axis alone. Writes the local rotation.
class Billboard : public engine::Component {
 public:
  // The camera to face; unset means the main camera. Applies from the next frame.
  void SetCamera(engine::Camera* _cam) { _Camera = engine::Ref<engine::Camera>(_cam); }
  void SetEnableX(bool _isEnable) { _IsBillboardEnableX = _isEnable; }
  void SetEnableY(bool _isEnable) { _IsBillboardEnableY = _isEnable; }
  void SetEnableZ(bool _isEnable) { _IsBillboardEnableZ = _isEnable; }

  // Every frame: faces the camera.
  void Update() override;

  // The shortest rotation turning the back axis (0, 0, -1) to `direction` (non-zero).
  static engine::Quat FacingRotation(const engine::Vec3& direction);

  // Registers the fields scene data may set.
  static void Describe(engine::ComponentType<Billboard>& type);

 private:
  engine::Ref<engine::Camera> _Camera;
  bool _IsBillboardEnableX = true;
  bool _IsBillboardEnableY = true;
  bool _IsBillboardEnableZ = true;
};

}  // namespace Orvane
