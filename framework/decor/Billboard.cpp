#include "framework/decor/Billboard.h"

#include <glm/geometric.hpp>

#include "engine/core/SceneObject.h"
#include "engine/scene/ComponentRegistry.h"

namespace Orvane {

void Billboard::Update() {
  engine::Camera* cam = _Camera ? _Camera.Get() : engine::Camera::Main();
  if (!cam) return;
  const engine::Vec3 v = cam->GetTransform().Rotation() * engine::Vec3(0.0f, 0.0f, 1.0f);
  const engine::Vec3 d(_IsBillboardEnableX ? -v.x : 0.0f, _IsBillboardEnableY ? -v.y : 0.0f,
                       _IsBillboardEnableZ ? -v.z : 0.0f);
  // With every followed component zero there is no direction to face: keep the last rotation.
  if (glm::dot(d, d) < 1e-12f) return;
  GetTransform().SetLocalRotation(FacingRotation(d));
}

engine::Quat Billboard::FacingRotation(const engine::Vec3& direction) {
  const engine::Vec3 from(0.0f, 0.0f, -1.0f);
  const engine::Vec3 to = glm::normalize(direction);
  const float cosine = glm::dot(from, to);
  // Straight ahead: half a turn, about the vertical axis so the object stays upright.
  if (cosine < -0.999999f) return engine::Quat(0.0f, 0.0f, 1.0f, 0.0f);
  const engine::Vec3 axis = glm::cross(from, to);
  return glm::normalize(engine::Quat(1.0f + cosine, axis.x, axis.y, axis.z));
}

void Billboard::Describe(engine::ComponentType<Billboard>& type) {
  type.Field("_Camera", &Billboard::_Camera)
      .Field("_IsBillboardEnableX", &Billboard::_IsBillboardEnableX)
      .Field("_IsBillboardEnableY", &Billboard::_IsBillboardEnableY)
      .Field("_IsBillboardEnableZ", &Billboard::_IsBillboardEnableZ);
}

}  // namespace Orvane
