/*
 * Draws the ground shadows and the particles as textured quads through one shader program and one
 * shared batch. Each draw method calls Begin for the program, uniforms and blend state, sets its
 * own depth state, then fills m_batch and flushes it before returning. Queued quads are drawn with
 * whatever state is set at the flush, so a flush has to come before a state change that should not
 * affect them.
 */
#include "engine/render/SpritePass.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/TextureCache.h"

namespace engine {

std::unique_ptr<SpritePass> SpritePass::Create() {
  auto program = GlProgram::Build("sprite", shaders::kSpriteVertex, shaders::kSpriteFragment);
  if (!program) return nullptr;
  return std::unique_ptr<SpritePass>(new SpritePass(std::move(program)));
}

SpritePass::SpritePass(std::unique_ptr<GlProgram> program) : m_program(std::move(program)) {
  GlProgram& p = *m_program;
  // The order must match the fields of Locations; all are GLint, so a swap would still compile.
  m_at = {p.Location("u_matrix"), p.Location("u_texture"), p.Location("u_cameraPosition"), p.Location("u_fogColor"),
          p.Location("u_fog")};
}

// Null fog sends a zero range whose z of 0 makes the vertex shader skip fog. The blend, cull and
// depth-mask changes outlast the pass, so later code that writes or clears depth must turn the
// mask back on.
void SpritePass::Begin(const Mat4& matrix, const Vec3& eye, const SceneLighting* fog) {
  m_program->Use();
  glUniformMatrix4fv(m_at.matrix, 1, GL_FALSE, glm::value_ptr(matrix));
  glUniform1i(m_at.texture, 0);
  glUniform3fv(m_at.cameraPosition, 1, glm::value_ptr(eye));
  const Vec4 fogColor = fog ? fog->fogColor : Vec4(0.0f);
  const Vec3 fogRange = fog ? fog->fog : Vec3(0.0f);
  glUniform4fv(m_at.fogColor, 1, glm::value_ptr(fogColor));
  glUniform3fv(m_at.fog, 1, glm::value_ptr(fogRange));
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
}

void SpritePass::DrawBlobShadows(const std::vector<MeshRenderer*>& casters, const FrameView& frame,
                                 const RenderSettings& settings, TextureCache& textures) {
  if (casters.empty()) return;
  Begin(frame.viewProjection, frame.eye, nullptr);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Pull the quads towards the camera so that they never fight with the ground.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1.0f, -4.0f);
  const float ground = settings.groundHeight;
  for (const MeshRenderer* caster : casters) {
    const Bounds bounds = caster->WorldBounds();
    // Negative for a caster partly sunk in the ground; the fade below then treats it as standing
    // on it.
    const float height = bounds.Min().y - ground;
    if (bounds.Max().y < ground) continue;  // wholly under the ground
    const float rx = std::max(bounds.extents.x, 0.05f) * 1.2f;
    const float rz = std::max(bounds.extents.z, 0.05f) * 1.2f;
    // Wider casters keep their shadow to a greater height: extents of 0.5 give radii of 0.6 and a
    // fade-out height of 3.2, so at 1.6 above the ground the shadow has half its strength.
    const float fade = std::clamp(1.0f - std::max(height, 0.0f) / (2.0f + 2.0f * std::max(rx, rz)), 0.0f, 1.0f);
    if (fade <= 0.0f) continue;
    const Vec3 center(bounds.center.x, ground + 0.01f, bounds.center.z);
    if (!frame.MaySee(Bounds{center, Vec3(rx, 0.01f, rz)})) continue;
    Color color = settings.blobShadowColor;
    color.a *= fade;
    m_batch.Add(textures.SoftDot(),
                {{{center + Vec3(-rx, 0, -rz), {0, 0}},
                  {center + Vec3(-rx, 0, rz), {0, 1}},
                  {center + Vec3(rx, 0, rz), {1, 1}},
                  {center + Vec3(rx, 0, -rz), {1, 0}}}},
                color);
  }
  m_batch.Flush();
  glDisable(GL_POLYGON_OFFSET_FILL);
}

void SpritePass::DrawParticles(const std::vector<ParticleSystem*>& systems, const FrameView& frame,
                               const SceneLighting& lighting, TextureCache& textures) {
  if (systems.empty()) return;
  Begin(frame.viewProjection, frame.eye, &lighting);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Matches the blend mode Begin has just set, so the first ordinary system needs no switch.
  bool additive = false;
  for (const ParticleSystem* system : systems) {
    const ParticleSettings& settings = system->Settings();
    // The quads already queued belong to the old blend mode and must be drawn before it changes.
    if (settings.additive != additive) {
      m_batch.Flush();
      additive = settings.additive;
      if (additive) {
        // Adds colour to the picture and leaves the target's alpha as it was.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
      } else {
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      }
    }
    const GLuint texture = settings.texture.empty() ? textures.SoftDot() : textures.Get(settings.texture);
    for (const ParticleSystem::Particle& particle : system->Particles()) {
      const float half = system->SizeOf(particle) * 0.5f;
      // Written as a negated test so that a NaN size is skipped too.
      if (!(half > 0.0f)) continue;
      const Vec3 center = system->WorldPosition(particle);
      if (frame.DepthOf(center) <= 0.0f) continue;
      const Vec3 r = frame.right * half;
      const Vec3 u = frame.up * half;
      m_batch.Add(texture,
                  {{{center - r - u, {0, 0}}, {center - r + u, {0, 1}}, {center + r + u, {1, 1}},
                    {center + r - u, {1, 0}}}},
                  system->ColorOf(particle));
    }
  }
  m_batch.Flush();
  // The last system may have been additive; this puts back the mode Begin sets.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace engine
