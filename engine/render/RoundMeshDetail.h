#pragma once

#include <memory>

#include "engine/render/FrameView.h"
#include "engine/render/Mesh.h"

namespace engine {

// Level of detail for the built-in round shapes (sphere, capsule, cylinder). A software
// rasteriser pays for every triangle, and a round shape a few dozen pixels across needs far
// fewer than its full build to look the same: the coarsest build whose outline stays within
// kMaxOutlineErrorPixels of the true circle is drawn. Other meshes are always drawn as they are.
namespace round_mesh_detail {

// How far the drawn outline may lie inside the true one, in pixels.
inline constexpr float kMaxOutlineErrorPixels = 0.75f;

// Segments around for a circle of `radiusPixels` on screen: one of the built builds (8, 12, 16
// or the full kRoundMeshSegments), the fewest that keep the outline error within the limit.
int SegmentsFor(float radiusPixels);

// Radius on screen, in pixels, of the round part of a shape with `worldBounds`, taken at its
// nearest depth (an upper bound, so that the choice errs towards detail); very large for a
// shape at or around the eye.
float ScreenRadiusPixels(const Bounds& worldBounds, const FrameView& frame);

// The mesh to draw for `mesh` seen with `worldBounds`: a coarser shared build when `mesh` is a
// shared built-in round shape that small on screen, otherwise `mesh` itself.
std::shared_ptr<const Mesh> MeshToDraw(const std::shared_ptr<const Mesh>& mesh, const Bounds& worldBounds,
                                       const FrameView& frame);

}  // namespace round_mesh_detail
}  // namespace engine
