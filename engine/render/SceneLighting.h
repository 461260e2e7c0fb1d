#pragma once

#include "engine/core/Math.h"
#include "engine/render/RenderSettings.h"

namespace engine {

class Light;

// Light and fog as the shaders take them.
struct SceneLighting {
  Vec3 lightDirection{0.0f, -1.0f, 0.0f};
  Vec3 lightColor{0.0f};  // colour times intensity; black without a light
  Vec3 ambient{0.0f};
  Vec4 fogColor{0.0f};
  Vec3 fog{0.0f};  // start, end, enabled

  static SceneLighting From(const RenderSettings& settings, const Light* light);
};

}  // namespace engine
