/*
 * Ties the names used in scene data to the C++ members and types of the render components. Each
 * Describe passes name and pointer-to-member pairs to its ComponentType, so it needs no component
 * instance. RegisterRenderComponents enters the enums and the component types in the registry
 * under their own names. The strings are the contract with scene data: a member can be renamed
 * freely, but a changed string no longer matches data written with the old one.
 */
#include "engine/render/RenderRegistration.h"

#include "engine/render/Camera.h"
#include "engine/render/DistanceFog.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/WorldText.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

void Camera::Describe(ComponentType<Camera>& type) {
  type.Field("fieldOfView", &Camera::m_fieldOfView)
      .Field("orthographicSize", &Camera::m_orthographicSize)
      .Field("nearClip", &Camera::m_nearClip)
      .Field("farClip", &Camera::m_farClip)
      .Field("clearColor", &Camera::m_clearColor);
}

// All but castBlobShadow go to m_authored members, which hold the values as the scene data gives
// them.
void MeshRenderer::Describe(ComponentType<MeshRenderer>& type) {
  type.Field("mesh", &MeshRenderer::m_authoredMesh)
      .Field("color", &MeshRenderer::m_authoredColor)
      .Field("color2", &MeshRenderer::m_authoredColor2)
      .Field("texture", &MeshRenderer::m_authoredTexture)
      .Field("offset", &MeshRenderer::m_authoredOffset)
      .Field("textureScale", &MeshRenderer::m_authoredTextureScale)
      .Field("transparent", &MeshRenderer::m_authoredTransparent)
      .Field("unlit", &MeshRenderer::m_authoredUnlit)
      .Field("castBlobShadow", &MeshRenderer::m_castBlobShadow);
}

void DistanceFog::Describe(ComponentType<DistanceFog>& type) {
  type.Field("color", &DistanceFog::color).Field("start", &DistanceFog::start).Field("end", &DistanceFog::end);
}

void Light::Describe(ComponentType<Light>& type) {
  type.Field("color", &Light::m_color).Field("intensity", &Light::m_intensity);
}

void WorldText::Describe(ComponentType<WorldText>& type) {
  type.Field("text", &WorldText::m_text)
      .Field("fontSize", &WorldText::m_fontSize)
      .Field("color", &WorldText::m_color)
      .Field("alignment", &WorldText::m_alignment)
      .Field("font", &WorldText::m_font)
      .Field("outline", &WorldText::m_outline);
}

// The members are declared in ParticleSettings, so &ParticleSystem::duration has the type float
// ParticleSettings::*, and Field has to accept a pointer to a base-class member. A setting added
// to that struct needs its own line here before scene data can set it. Out-of-range values are
// handled where they are used: a coneAngle of 120 is clamped to 89 in EmitOne, and a negative
// maxParticles lets nothing be emitted. With playOnAwake, OnEnable emits the burst at once, so the
// fields must be set before then; seed is read only when the first random number is drawn.
void ParticleSystem::Describe(ComponentType<ParticleSystem>& type) {
  type.Field("duration", &ParticleSystem::duration)
      .Field("loop", &ParticleSystem::loop)
      .Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("burstCount", &ParticleSystem::burstCount)
      .Field("rateOverTime", &ParticleSystem::rateOverTime)
      .Field("lifetime", &ParticleSystem::lifetime)
      .Field("startSpeedMin", &ParticleSystem::startSpeedMin)
      .Field("startSpeedMax", &ParticleSystem::startSpeedMax)
      .Field("startSize", &ParticleSystem::startSize)
      .Field("endSizeScale", &ParticleSystem::endSizeScale)
      .Field("gravity", &ParticleSystem::gravity)
      .Field("startColor", &ParticleSystem::startColor)
      .Field("endColor", &ParticleSystem::endColor)
      .Field("shape", &ParticleSystem::shape)
      .Field("shapeRadius", &ParticleSystem::shapeRadius)
      .Field("coneAngle", &ParticleSystem::coneAngle)
      .Field("simulationSpace", &ParticleSystem::simulationSpace)
      .Field("maxParticles", &ParticleSystem::maxParticles)
      .Field("texture", &ParticleSystem::texture)
      .Field("additive", &ParticleSystem::additive)
      .Field("seed", &ParticleSystem::seed);
}

void RegisterRenderComponents(ComponentRegistry& registry) {
  // The UI registers TextAlign and FontStyle with the same names; registering twice is harmless.
  registry.Enum<FontStyle>("FontStyle", {{"Ui", FontStyle::Ui}, {"Display", FontStyle::Display}});
  registry.Enum<TextAlign>("TextAlign",
                           {{"Left", TextAlign::Left}, {"Center", TextAlign::Center}, {"Right", TextAlign::Right}});
  // ParticleSystem's shape and simulationSpace fields have these enum types. A new enumerator
  // needs an entry in its list to have a name in scene data.
  registry.Enum<EmissionShape>("EmissionShape", {{"Sphere", EmissionShape::Sphere}, {"Cone", EmissionShape::Cone}});
  registry.Enum<SimulationSpace>("SimulationSpace",
                                 {{"Local", SimulationSpace::Local}, {"World", SimulationSpace::World}});
  registry.Register<Camera>("Camera");
  registry.Register<MeshRenderer>("MeshRenderer");
  registry.Register<Light>("Light");
  registry.Register<DistanceFog>("DistanceFog");
  registry.Register<WorldText>("WorldText");
  registry.Register<ParticleSystem>("ParticleSystem");
}

}  // namespace engine
