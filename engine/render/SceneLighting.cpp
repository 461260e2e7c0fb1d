/*
 * Packs the render settings and an optional light into the plain vectors that the shaders read.
 */
#include "engine/render/SceneLighting.h"

#include "engine/render/Light.h"

namespace engine {

SceneLighting SceneLighting::From(const RenderSettings& settings, const Light* light) {
  SceneLighting lighting;
  lighting.ambient = Vec3(settings.ambient.r, settings.ambient.g, settings.ambient.b);
  // Without a light the struct's defaults stay: black light, so lit meshes show ambient alone.
  if (light) {
    const Color& color = light->GetColor();
    lighting.lightColor = Vec3(color.r, color.g, color.b) * light->Intensity();
    lighting.lightDirection = light->Direction();
  }
  lighting.fogColor = settings.fogColor.ToVec4();
  lighting.fog = Vec3(settings.fogStart, settings.fogEnd, settings.fogEnabled ? 1.0f : 0.0f);
  return lighting;
}

}  // namespace engine
