#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Camera;
class DistanceFog;
class Light;
class MeshRenderer;
class ParticleSystem;
class WorldText;

// What one frame draws, gathered in one walk over the loaded scenes (active objects, enabled
// components, in scene order). No GL: tests and the renderer share it.
struct RenderQueue {
  Camera* camera = nullptr;  // as Camera::Main() chooses
  Light* light = nullptr;    // the first enabled light
  DistanceFog* fog = nullptr;  // the first enabled fog
  std::vector<MeshRenderer*> opaque;
  std::vector<MeshRenderer*> transparent;  // back to front once sorted
  std::vector<MeshRenderer*> shadowCasters;
  std::vector<WorldText*> texts;
  std::vector<ParticleSystem*> particles;

  // Walks the current runtime's scenes; empty without a runtime.
  static RenderQueue Collect();
  // Orders the transparent renderers from the farthest to the nearest (distance from `eye` to
  // the centre of their world bounds); equal distances keep scene order.
  void SortTransparent(const Vec3& eye);
  // Orders the opaque renderers nearest first (by the far side of their world bounds' sphere,
  // so that large ground pieces come after what stands on them), so that the depth test
  // rejects hidden pixels before they are shaded; equal distances keep scene order.
  void SortOpaque(const Vec3& eye);
};

}  // namespace engine
