#pragma once

#include <memory>
#include <vector>

#include "engine/render/DrawList2D.h"
#include "engine/render/FrameView.h"
#include "engine/render/SceneLighting.h"
#include "engine/render/GlProgram.h"
#include "engine/render/QuadBatch.h"

namespace engine {

class FontLibrary;
class MeshRenderer;
class ParticleSystem;
class TextTextureCache;
class TextureCache;
class WorldText;
struct RenderSettings;

// Everything drawn as textured quads through the sprite shader: blob shadows, world texts and
// particles in the 3D view, then the 2D overlay. Needs a GL context.
class SpritePass {
 public:
  // Null (after an error log) when the shader does not build.
  static std::unique_ptr<SpritePass> Create();

  // A soft dark quad on the ground plane under each renderer, fading with its height.
  void DrawBlobShadows(const std::vector<MeshRenderer*>& casters, const FrameView& frame,
                       const RenderSettings& settings, TextureCache& textures);
  // Camera-facing text quads, depth-tested against the scene.
  void DrawWorldTexts(const std::vector<WorldText*>& texts, const FrameView& frame, const SceneLighting& lighting,
                      FontLibrary& fonts, TextTextureCache& textCache);
  // Camera-facing particle quads.
  void DrawParticles(const std::vector<ParticleSystem*>& systems, const FrameView& frame,
                     const SceneLighting& lighting, TextureCache& textures);
  // The UI's quads and texts, in list order, over everything, in pixels of a `size` picture.
  void DrawOverlay(const DrawList2D& list, const Vec2& size, FontLibrary& fonts, TextTextureCache& textCache,
                   TextureCache& textures);

  // Draw calls since the last ResetStats().
  int DrawCalls() const { return m_batch.DrawCalls(); }
  void ResetStats() { m_batch.ResetStats(); }

 private:
  struct Locations {
    GLint matrix, texture, cameraPosition, fogColor, fog;
  };

  explicit SpritePass(std::unique_ptr<GlProgram> program);
  void Begin(const Mat4& matrix, const Vec3& eye, const SceneLighting* fog);
  void DrawOverlayText(const DrawItem2D& item, FontLibrary& fonts, TextTextureCache& textCache);

  std::unique_ptr<GlProgram> m_program;
  Locations m_at{};
  QuadBatch m_batch;
};

}  // namespace engine
