#include "engine/render/ShaderSources.h"

namespace engine::shaders {

const char* const kMeshVertex = R"(#version 330 core
precision highp float;
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;

uniform mat4 u_model;
uniform mat4 u_viewProjection;
uniform mat3 u_normalMatrix;
uniform vec4 u_uvTransform;    // xy: scale, zw: offset
uniform vec2 u_gradientRange;  // mesh-space y of the bottom, 1 / height

out vec3 v_worldPosition;
out vec3 v_normal;
out vec2 v_uv;
out float v_gradient;

void main() {
  vec4 world = u_model * vec4(a_position, 1.0);
  v_worldPosition = world.xyz;
  v_normal = u_normalMatrix * a_normal;
  v_uv = a_uv * u_uvTransform.xy + u_uvTransform.zw;
  v_gradient = clamp((a_position.y - u_gradientRange.x) * u_gradientRange.y, 0.0, 1.0);
  gl_Position = u_viewProjection * world;
}
)";

const char* const kMeshFragment = R"(#version 330 core
precision highp float;
in vec3 v_worldPosition;
in vec3 v_normal;
in vec2 v_uv;
in float v_gradient;

uniform sampler2D u_texture;
uniform vec4 u_color;
uniform vec4 u_color2;
uniform float u_useGradient;
uniform float u_unlit;
uniform vec3 u_lightDirection;  // the way the light travels
uniform vec3 u_lightColor;      // colour times intensity
uniform vec3 u_ambient;
uniform vec3 u_cameraPosition;
uniform vec4 u_fogColor;
uniform vec3 u_fog;             // start, end, enabled

layout(location = 0) out vec4 fragColor;

void main() {
  vec4 base = mix(u_color, u_color2, v_gradient * u_useGradient) * texture(u_texture, v_uv);
  vec3 rgb = base.rgb;
  if (u_unlit < 0.5) {
    vec3 normal = normalize(v_normal);
    float diffuse = max(dot(normal, -u_lightDirection), 0.0);
    rgb *= u_ambient + u_lightColor * diffuse;
  }
  if (u_fog.z > 0.5) {
    float distanceToCamera = length(v_worldPosition - u_cameraPosition);
    float visible = clamp((u_fog.y - distanceToCamera) / max(u_fog.y - u_fog.x, 0.0001), 0.0, 1.0);
    rgb = mix(u_fogColor.rgb, rgb, visible);
  }
  fragColor = vec4(rgb, base.a);
}
)";

const char* const kSpriteVertex = R"(#version 330 core
precision highp float;
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;

uniform mat4 u_matrix;

out vec3 v_position;
out vec2 v_uv;
out vec4 v_color;

void main() {
  v_position = a_position;
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = u_matrix * vec4(a_position, 1.0);
}
)";

const char* const kSpriteFragment = R"(#version 330 core
precision highp float;
in vec3 v_position;
in vec2 v_uv;
in vec4 v_color;

uniform sampler2D u_texture;
uniform vec3 u_cameraPosition;
uniform vec4 u_fogColor;
uniform vec3 u_fog;  // start, end, enabled (never for the overlay)

layout(location = 0) out vec4 fragColor;

void main() {
  vec4 color = v_color * texture(u_texture, v_uv);
  if (u_fog.z > 0.5) {
    float distanceToCamera = length(v_position - u_cameraPosition);
    float visible = clamp((u_fog.y - distanceToCamera) / max(u_fog.y - u_fog.x, 0.0001), 0.0, 1.0);
    color.rgb = mix(u_fogColor.rgb, color.rgb, visible);
  }
  fragColor = color;
}
)";

}  // namespace engine::shaders
