#include "engine/render/ShaderSources.h"

namespace engine::shaders {

// Lighting and the gradient colour are worked out per vertex: the content's meshes are lit by one
// directional light without highlights, so per-vertex diffuse matches per-pixel diffuse on flat
// faces, and the fragment shader (the cost of a software rasteriser) only samples and fogs.
// Built with FOG_PER_PIXEL for the meshes whose triangles are too long for a blended vertex fog
// (see FogPrecision.h: ground planes, rails), with FOG_NONE for those wholly before the fog's
// start (the fragment shader then only colours); the others blend their vertices' fog.
const char* const kMeshVertex = R"(
precision highp float;
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;

uniform mat4 u_model;
uniform mat4 u_viewProjection;
uniform mat3 u_normalMatrix;
uniform vec4 u_uvTransform;    // xy: scale, zw: offset
uniform vec2 u_gradientRange;  // mesh-space y of the bottom, 1 / height
uniform vec4 u_color;
uniform vec4 u_color2;
uniform float u_useGradient;
uniform float u_unlit;
uniform vec3 u_lightDirection;  // the way the light travels
uniform vec3 u_lightColor;      // colour times intensity
uniform vec3 u_ambient;
uniform vec3 u_cameraPosition;
uniform vec2 u_fogLine;  // share of the surface colour left: x - distance * y, clamped (1, 0: no fog)

#if defined(FOG_PER_PIXEL)
out vec3 v_fromCamera;
#elif !defined(FOG_NONE)
out float v_visible;  // unclamped, so that the blend across a triangle stays linear in distance
#endif
out vec2 v_uv;
out vec4 v_color;  // material colour times lighting, alpha untouched

void main() {
  vec4 world = u_model * vec4(a_position, 1.0);
#if defined(FOG_PER_PIXEL)
  v_fromCamera = world.xyz - u_cameraPosition;
#elif !defined(FOG_NONE)
  v_visible = u_fogLine.x - length(world.xyz - u_cameraPosition) * u_fogLine.y;
#endif
  v_uv = a_uv * u_uvTransform.xy + u_uvTransform.zw;
  float gradient = clamp((a_position.y - u_gradientRange.x) * u_gradientRange.y, 0.0, 1.0);
  vec4 base = mix(u_color, u_color2, gradient * u_useGradient);
  vec3 light = vec3(1.0);
  if (u_unlit < 0.5) {
    vec3 normal = normalize(u_normalMatrix * a_normal);
    light = u_ambient + u_lightColor * max(dot(normal, -u_lightDirection), 0.0);
  }
  v_color = vec4(base.rgb * light, base.a);
  gl_Position = u_viewProjection * world;
}
)";

// Built with TEXTURED for materials with a texture, without for the plain colours most of the
// game's meshes have (no texture fetch per pixel).
const char* const kMeshFragment = R"(
precision highp float;
#if defined(FOG_PER_PIXEL)
in vec3 v_fromCamera;
uniform vec2 u_fogLine;
#elif !defined(FOG_NONE)
in float v_visible;
#endif
in vec2 v_uv;
in vec4 v_color;

uniform sampler2D u_texture;
uniform vec4 u_fogColor;

layout(location = 0) out vec4 fragColor;

void main() {
#ifdef TEXTURED
  vec4 color = v_color * texture(u_texture, v_uv);
#else
  vec4 color = v_color;
#endif
#if defined(FOG_PER_PIXEL)
  float visible = clamp(u_fogLine.x - length(v_fromCamera) * u_fogLine.y, 0.0, 1.0);
  color.rgb = mix(u_fogColor.rgb, color.rgb, visible);
#elif !defined(FOG_NONE)
  color.rgb = mix(u_fogColor.rgb, color.rgb, clamp(v_visible, 0.0, 1.0));
#endif
  fragColor = color;
}
)";

// Sprites (world texts, particles, blob shadows, the overlay) are small quads: their fog is
// worked out per vertex, leaving one texture fetch per pixel.
const char* const kSpriteVertex = R"(#version 330 core
precision highp float;
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;

uniform mat4 u_matrix;
uniform vec3 u_cameraPosition;
uniform vec3 u_fog;  // start, end, enabled (never for the overlay)

out vec2 v_uv;
out vec4 v_color;
out float v_visible;  // 1: no fog, 0: all fog

void main() {
  v_uv = a_uv;
  v_color = a_color;
  v_visible = 1.0;
  if (u_fog.z > 0.5) {
    float distanceToCamera = length(a_position - u_cameraPosition);
    v_visible = clamp((u_fog.y - distanceToCamera) / max(u_fog.y - u_fog.x, 0.0001), 0.0, 1.0);
  }
  gl_Position = u_matrix * vec4(a_position, 1.0);
}
)";

const char* const kSpriteFragment = R"(#version 330 core
precision highp float;
in vec2 v_uv;
in vec4 v_color;
in float v_visible;

uniform sampler2D u_texture;
uniform vec4 u_fogColor;

layout(location = 0) out vec4 fragColor;

void main() {
  vec4 color = v_color * texture(u_texture, v_uv);
  color.rgb = mix(u_fogColor.rgb, color.rgb, v_visible);
  fragColor = color;
}
)";

}  // namespace engine::shaders
