#include "framework/decor/AddRotation.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/scene/ComponentRegistry.h"

namespace Orvane {

void AddRotation::Update() { GetTransform().Rotate(_RotateAngleSpeed * engine::Time::DeltaTime()); }

void AddRotation::Describe(engine::ComponentType<AddRotation>& type) {
  type.Field("_RotateAngleSpeed", &AddRotation::_RotateAngleSpeed);
}

}  // namespace Orvane
