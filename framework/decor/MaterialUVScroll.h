#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace engine {
template <class T>
class ComponentType;
}  // namespace engine

namespace Orvane {

// Scrolls a material's main texture offset at a constant speed, and puts the offset back as it
// was when destroyed, so that a shared material ends as it started.
class MaterialUVScroll : public engine::Component {
 public:
  // The offset found at creation, and the one applied last.
  engine::Vec2 FirstUvOffset() const { return firstUvOffset; }
  engine::Vec2 UvOffset() const { return uvOffset; }
  // The material scrolled: the target renderer's shared material, taken at creation.
  const std::shared_ptr<engine::Material>& TargetMaterial() const { return m_material; }

  // For code that builds the object: the renderer whose shared material scrolls (before creation).
  void SetTargetMaterial(engine::MeshRenderer* renderer) { _TargetMaterial = engine::Ref<engine::MeshRenderer>(renderer); }
  void SetScrollSpeed(float u, float v) {
    _ScrollSpeedU = u;
    _ScrollSpeedV = v;
  }

  // At creation: remembers the material and its offset.
  void Awake() override;
  // Every frame: moves the offset by the speeds times the frame time (no wrapping).
  void Update() override;
  // When destroyed: restores the offset found at creation.
  void OnDestroy() override;

  // Registers the fields scene data may set.
  static void Describe(engine::ComponentType<MaterialUVScroll>& type);

 private:
  // Scene data cannot name a material by itself, so it names the renderer that draws with it;
  // its shared material is the one scrolled, as a material asset would be.
  engine::Ref<engine::MeshRenderer> _TargetMaterial;
  float _ScrollSpeedU = 0.0f;
  float _ScrollSpeedV = 0.0f;
  engine::Vec2 firstUvOffset{0.0f};
  engine::Vec2 uvOffset{0.0f};
  // Held so the offset can still be restored when the renderer goes first.
  std::shared_ptr<engine::Material> m_material;
};

}  // namespace Orvane
