#pragma once

#include "engine/core/Math.h"
#include "engine/render/Bounds.h"

namespace engine {

// How much fog work a mesh needs for its picture: none when it lies wholly before the fog's start
// (or there is no fog), the fog of its vertices blended across each triangle when that draws the
// same picture, or fog worked out per pixel. `fog` is (start, end, enabled) as SceneLighting
// gives it; `worldBounds` holds every vertex of the mesh.
//
// Blended vertex fog stands in for the distance to the eye, which bulges across a triangle (it is
// convex): for a triangle of diameter L whose points are all at least d from the eye the blend is
// at most L² / (2 d) too far. A mesh keeps vertex fog while that stays under a few colour steps
// of the fog's range, or when it lies wholly beyond the fog's end (every vertex then clamps to
// the same value). Long meshes near the eye (ground, rails) need pixels.
enum class FogDetail { None, PerVertex, PerPixel };

FogDetail FogDetailFor(const Bounds& worldBounds, const Vec3& eye, const Vec3& fog);

}  // namespace engine
