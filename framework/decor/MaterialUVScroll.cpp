/*
 * Advances a running texture offset and writes it to a material that other renderers may share.
 * Awake captures the material and its starting offset, Update works from those alone, and
 * OnDestroy writes the start back. When no renderer is set the material stays null, which turns
 * both later steps off.
 */
#include "framework/decor/MaterialUVScroll.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"
#include "engine/scene/ComponentRegistry.h"

namespace Orvane {

void MaterialUVScroll::Awake() {
  engine::MeshRenderer* renderer = _TargetMaterial.Get();
  if (!renderer) {
    // Without a material there is nothing to scroll; warn once instead of failing every frame.
    engine::Log::Warning("[MaterialUVScroll] _TargetMaterial is not set (object \"{0}\")", Owner().Path());
    return;
  }
  m_material = renderer->SharedMaterial();
  firstUvOffset = m_material->MainTextureOffset();
  uvOffset = firstUvOffset;
}

void MaterialUVScroll::Update() {
  if (!m_material) return;
  const float dt = engine::Time::DeltaTime();
  // At a speed of 0.5 and a frame of 0.02 s, the offset grows by 0.01. The sum is kept here, so an
  // offset set on the material by other code is overwritten.
  uvOffset.x += _ScrollSpeedU * dt;
  uvOffset.y += _ScrollSpeedV * dt;
  m_material->SetMainTextureOffset(uvOffset);
}

void MaterialUVScroll::OnDestroy() {
  if (m_material) m_material->SetMainTextureOffset(firstUvOffset);
}

void MaterialUVScroll::Describe(engine::ComponentType<MaterialUVScroll>& type) {
  type.Field("_TargetMaterial", &MaterialUVScroll::_TargetMaterial)
      .Field("_ScrollSpeedU", &MaterialUVScroll::_ScrollSpeedU)
      .Field("_ScrollSpeedV", &MaterialUVScroll::_ScrollSpeedV);
}

}  // namespace Orvane
