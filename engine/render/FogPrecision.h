#pragma once

#include "engine/core/Math.h"
#include "engine/render/Bounds.h"

namespace engine {

// Whether a mesh needs its fog worked out per pixel, or whether blending the fog of its vertices
// across each triangle draws the same picture. `fog` is (start, end, enabled) as SceneLighting
// gives it; `worldBounds` holds every vertex of the mesh.
//
// Blended vertex fog stands in for the distance to the eye, which bulges across a triangle (it is
// convex): for a triangle of diameter L whose points are all at least d from the eye the blend is
// at most L² / (2 d) too far. A mesh keeps vertex fog while that stays under a few colour steps
// of the fog's range, or when it lies wholly before the fog's start or beyond its end (every
// vertex then clamps to the same value). Long meshes near the eye (ground, rails) need pixels.
bool NeedsPixelFog(const Bounds& worldBounds, const Vec3& eye, const Vec3& fog);

}  // namespace engine
