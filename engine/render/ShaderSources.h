#pragma once

namespace engine::shaders {

// GLSL for desktop GL 3.3 core. The bodies use only what GLSL ES 3.00 also has (explicit
// attribute locations, in/out, texture(), precision qualifiers), so that a phone build only
// swaps the version line.

// Lit or unlit meshes: one directional light, ambient, base colour with an optional vertical
// gradient to a second colour, main texture with offset and scale, linear distance fog.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;

// Textured, vertex-coloured quads: UI overlay, world text, particles, blob shadows.
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;

}  // namespace engine::shaders
