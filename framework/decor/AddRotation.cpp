#include "framework/decor/AddRotation.h"

#include <cstring>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/scene/ComponentRegistry.h"

namespace Orvane {

void AddRotation::Update() {
  const engine::Vec3 turn = _RotateAngleSpeed * engine::Time::DeltaTime();
  if (std::memcmp(&turn, &m_lastTurn, sizeof turn) != 0) {  // bit for bit: -0 and NaN included
    m_lastTurn = turn;
    m_lastTurnRotation = engine::QuatFromEuler(turn);
  }
  // What Transform::Rotate does with the Euler angles `turn`.
  engine::Transform& transform = GetTransform();
  transform.SetLocalRotation(transform.LocalRotation() * m_lastTurnRotation);
}

void AddRotation::Describe(engine::ComponentType<AddRotation>& type) {
  type.Field("_RotateAngleSpeed", &AddRotation::_RotateAngleSpeed);
}

}  // namespace Orvane
