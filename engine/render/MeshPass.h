#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/render/FogPrecision.h"
#include "engine/render/FrameView.h"
#include "engine/render/GlProgram.h"
#include "engine/render/SceneLighting.h"

namespace engine {

class GpuMeshCache;
class MeshRenderer;
class TextureCache;

// Draws mesh renderers with the lit/unlit mesh shader. Needs a GL context.
class MeshPass {
 public:
  // Null (after an error log) when the shader does not build.
  static std::unique_ptr<MeshPass> Create();

  // Draws the renderers in order. Opaque: depth-written, no blending. Transparent: alpha
  // blended, depth-tested without writing. Returns the number of draw calls; renderers outside
  // the view are skipped.
  int Draw(const std::vector<MeshRenderer*>& renderers, bool transparent, const FrameView& frame,
           const SceneLighting& lighting, GpuMeshCache& meshes, TextureCache& textures);

 private:
  struct Locations {
    GLint model, viewProjection, normalMatrix, uvTransform, gradientRange;
    GLint texture, color, color2, useGradient, unlit;
    GLint lightDirection, lightColor, ambient, cameraPosition, fogColor, fogLine;
  };
  // One build of the mesh shader: with a texture fetch or without, and with one FogDetail.
  struct Variant {
    std::unique_ptr<GlProgram> program;
    Locations at{};
    bool textured = false;
  };
  static constexpr std::size_t kFogDetails = 3;
  using Variants = std::array<Variant, 2 * kFogDetails>;

  explicit MeshPass(Variants variants) : m_variants(std::move(variants)) {}
  static Variant BuildVariant(bool textured, FogDetail fog);
  static std::size_t IndexOf(bool textured, FogDetail fog) {
    return (textured ? kFogDetails : 0) + static_cast<std::size_t>(fog);
  }
  static void SetFrameUniforms(const Variant& variant, const FrameView& frame, const SceneLighting& lighting);
  bool DrawOne(const MeshRenderer& renderer, const FrameView& frame, const SceneLighting& lighting,
               GpuMeshCache& meshes, TextureCache& textures);

  Variants m_variants;
  const Variant* m_current = nullptr;
};

}  // namespace engine
