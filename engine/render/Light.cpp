/*
 * Turns a light's forward axis into a unit direction and finds the main light, giving null when no
 * runtime is current.
 */
#include "engine/render/Light.h"

#include <glm/geometric.hpp>

#include "engine/core/Find.h"

namespace engine {

Vec3 Light::Direction() const { return glm::normalize(GetTransform().Forward()); }

Light* Light::Main() {
  if (!Runtime::HasCurrent()) return nullptr;
  for (Light* light : FindObjectsOfType<Light>()) {
    if (light->IsActiveAndEnabled()) return light;
  }
  return nullptr;
}

}  // namespace engine
