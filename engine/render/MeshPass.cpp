/*
 * Builds six variants of one mesh shader, textured or not times three fog details, and draws lists
 * of renderers with them. Draw sets the shared GL state, loads the frame's uniforms into every
 * variant, then hands each renderer that may be in view to DrawOne. DrawOne picks the variant from
 * the material and the fog over the object's bounds, sets the per-object uniforms and issues one
 * draw call. m_current tracks the bound program, so a switch happens only when the variant
 * changes.
 */
#include "engine/render/MeshPass.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include "engine/render/GpuMeshCache.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RoundMeshDetail.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/TextureCache.h"

namespace engine {

std::unique_ptr<MeshPass> MeshPass::Create() {
  Variants variants;
  for (bool textured : {false, true}) {
    for (FogDetail fog : {FogDetail::None, FogDetail::PerVertex, FogDetail::PerPixel}) {
      Variant& variant = variants[IndexOf(textured, fog)];
      variant = BuildVariant(textured, fog);
      // One failed build fails the whole pass, so DrawOne can use a variant's program without a
      // null check.
      if (!variant.program) return nullptr;
    }
  }
  // The constructor is private, which std::make_unique could not call.
  return std::unique_ptr<MeshPass>(new MeshPass(std::move(variants)));
}

MeshPass::Variant MeshPass::BuildVariant(bool textured, FogDetail fog) {
  const char* const fogDefine = fog == FogDetail::None       ? "#define FOG_NONE\n"
                                : fog == FogDetail::PerPixel ? "#define FOG_PER_PIXEL\n"
                                                             : "";
  // GLSL wants #version ahead of other code, so the defines follow it and the shader body comes
  // last. Per-vertex fog adds no define; it is what the shader does without one.
  const std::string defines =
      std::string("#version 330 core\n") + (textured ? "#define TEXTURED\n" : "") + fogDefine;
  const std::string vertex = defines + shaders::kMeshVertex;
  const std::string fragment = defines + shaders::kMeshFragment;
  const char* const fogName = fog == FogDetail::None ? " (no fog)" : fog == FogDetail::PerPixel ? " (pixel fog)" : "";
  const std::string name = std::string("mesh") + (textured ? " (textured)" : "") + fogName;
  Variant variant;
  variant.textured = textured;
  variant.program = GlProgram::Build(name, vertex.c_str(), fragment.c_str());
  if (!variant.program) return variant;
  GlProgram& p = *variant.program;
  // Filled by position, so this order must match the fields of Locations; they are all GLint, and
  // a swapped pair would still compile.
  variant.at = {p.Location("u_model"),          p.Location("u_viewProjection"), p.Location("u_normalMatrix"),
                p.Location("u_uvTransform"),    p.Location("u_gradientRange"),  p.Location("u_texture"),
                p.Location("u_color"),          p.Location("u_color2"),         p.Location("u_useGradient"),
                p.Location("u_unlit"),          p.Location("u_lightDirection"), p.Location("u_lightColor"),
                p.Location("u_ambient"),        p.Location("u_cameraPosition"), p.Location("u_fogColor"),
                p.Location("u_fogLine")};
  return variant;
}

void MeshPass::SetFrameUniforms(const Variant& variant, const FrameView& frame, const SceneLighting& lighting) {
  const Locations& at = variant.at;
  variant.program->Use();
  glUniformMatrix4fv(at.viewProjection, 1, GL_FALSE, glm::value_ptr(frame.viewProjection));
  // Texture unit 0, the unit Draw makes active before DrawOne binds textures.
  glUniform1i(at.texture, 0);
  glUniform3fv(at.lightDirection, 1, glm::value_ptr(lighting.lightDirection));
  glUniform3fv(at.lightColor, 1, glm::value_ptr(lighting.lightColor));
  glUniform3fv(at.ambient, 1, glm::value_ptr(lighting.ambient));
  glUniform3fv(at.cameraPosition, 1, glm::value_ptr(frame.eye));
  glUniform4fv(at.fogColor, 1, glm::value_ptr(lighting.fogColor));
  // visible = x - distance * y, clamped: 1 at the fog's start, 0 at its end.
  const float range = std::max(lighting.fog.y - lighting.fog.x, 0.0001f);
  const bool fogged = lighting.fog.z > 0.5f;
  // With fog from 10 to 50 the range is 40 and the line is (1.25, 0.025): distance 10 gives 1,
  // distance 50 gives 0. Without fog, (1, 0) gives 1 at any distance. The floor on the range
  // avoids dividing by zero when start and end meet.
  glUniform2f(at.fogLine, fogged ? lighting.fog.y / range : 1.0f, fogged ? 1.0f / range : 0.0f);
}

int MeshPass::Draw(const std::vector<MeshRenderer*>& renderers, bool transparent, const FrameView& frame,
                   const SceneLighting& lighting, GpuMeshCache& meshes, TextureCache& textures) {
  if (renderers.empty()) return 0;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // clockwise fronts, as the content's meshes are wound
  if (transparent) {
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
  } else {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
  }
  // Uniform values belong to a program, so each variant needs its own copy of the frame's values.
  for (const Variant& variant : m_variants) SetFrameUniforms(variant, frame, lighting);
  // The loop above left the last variant's program in use, and m_current has to say so or DrawOne
  // could skip a switch it needs.
  m_current = &m_variants.back();
  glActiveTexture(GL_TEXTURE0);
  int drawn = 0;
  for (const MeshRenderer* renderer : renderers) {
    if (!frame.MaySee(renderer->WorldBounds())) continue;
    if (DrawOne(*renderer, frame, lighting, meshes, textures)) ++drawn;
  }
  glBindVertexArray(0);
  // Depth writes come back on after a transparent pass, because glClear leaves the depth buffer
  // alone while the mask is off.
  glDepthMask(GL_TRUE);
  return drawn;
}

bool MeshPass::DrawOne(const MeshRenderer& renderer, const FrameView& frame, const SceneLighting& lighting,
                       GpuMeshCache& meshes, TextureCache& textures) {
  const Bounds worldBounds = renderer.WorldBounds();
  // The geometry drawn is whatever MeshToDraw returns for these bounds and this view, while the
  // gradient range below comes from the renderer's own mesh. Reading that mesh relies on a null
  // one having left through the check that follows.
  const GpuMeshCache::GpuMesh* gpu = meshes.Get(round_mesh_detail::MeshToDraw(renderer.GetMesh(), worldBounds, frame));
  if (!gpu) return false;
  const Material& material = *renderer.SharedMaterial();
  const FogDetail fog = FogDetailFor(worldBounds, frame.eye, lighting.fog);
  const Variant& variant = m_variants[IndexOf(!material.MainTexture().empty(), fog)];
  if (&variant != m_current) {
    variant.program->Use();
    m_current = &variant;
  }
  const Locations& at = variant.at;
  const Mat4& model = renderer.WorldMatrix();
  const float determinant = glm::determinant(glm::mat3(model));
  // The inverse below needs a non-zero determinant. A uniform scale s gives s cubed, so the cutoff
  // lies near s = 0.0001.
  if (std::abs(determinant) < 1e-12f) return false;  // scaled flat to nothing
  // A mirroring scale turns the winding around; keep the outside facing out.
  glFrontFace(determinant < 0.0f ? GL_CCW : GL_CW);
  // The inverse transpose keeps normals perpendicular under uneven scale: stretching x by 2
  // multiplies a normal's x by 0.5.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
  glUniformMatrix4fv(at.model, 1, GL_FALSE, glm::value_ptr(model));
  glUniformMatrix3fv(at.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
  const Vec2 scale = material.MainTextureScale();
  const Vec2 offset = material.MainTextureOffset();
  glUniform4f(at.uvTransform, scale.x, scale.y, offset.x, offset.y);
  const Bounds& bounds = renderer.GetMesh()->GetBounds();
  const float height = bounds.Size().y;
  // The lowest y and one over the height: a mesh from -1 to 1 in y gives (-1, 0.5). A flat mesh
  // gets 0 instead of a division by zero.
  glUniform2f(at.gradientRange, bounds.Min().y, height > 1e-6f ? 1.0f / height : 0.0f);
  const bool gradient = material.HasColor(Material::kGradientColor);
  const Vec4 color = material.GetColor().ToVec4();
  const Vec4 color2 = gradient ? material.GetColor(Material::kGradientColor).ToVec4() : color;
  glUniform4fv(at.color, 1, glm::value_ptr(color));
  glUniform4fv(at.color2, 1, glm::value_ptr(color2));
  glUniform1f(at.useGradient, gradient ? 1.0f : 0.0f);
  glUniform1f(at.unlit, material.IsUnlit() ? 1.0f : 0.0f);
  if (variant.textured) glBindTexture(GL_TEXTURE_2D, textures.Get(material.MainTexture(), material.Filter()));
  glBindVertexArray(gpu->vertexArray);
  // The null pointer means byte offset 0 in the index buffer recorded in the bound vertex array.
  glDrawElements(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr);
  return true;
}

}  // namespace engine
