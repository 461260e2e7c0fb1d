/*
 * Chooses how finely a round mesh is drawn in the current view. MeshToDraw recognises the mesh by
 * its address, ScreenRadiusPixels turns its bounds into a pixel radius, and SegmentsFor turns that
 * radius into a segment count. The choice is made afresh on each call, so a shape may change
 * builds between frames.
 */
#include "engine/render/RoundMeshDetail.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <limits>
#include <string_view>

#include "engine/render/BuiltinMeshes.h"

namespace engine::round_mesh_detail {
namespace {

// Must stay in ascending order, since SegmentsFor returns the first build that fits.
constexpr std::array<int, 4> kBuilds{8, 12, 16, kRoundMeshSegments};
constexpr std::array<std::string_view, 3> kRoundNames{"Sphere", "Capsule", "Cylinder"};

// A polygon of n sides inscribed in a circle of radius r lies at most r (1 - cos(pi / n)) inside it.
float OutlineError(int segments, float radiusPixels) {
  // With 8 segments the error is about 0.076 of the radius, so the 0.75 pixel limit holds up to
  // roughly 9.8 pixels; 12 segments reach about 22 and 16 about 39.
  return radiusPixels * (1.0f - std::cos(glm::pi<float>() / static_cast<float>(segments)));
}

// The index in kRoundNames of a shared built-in round shape, or -1.
int RoundShapeIndex(const Mesh* mesh) {
  // Filled once, on the first call; a separate copy of the same geometry has another address and
  // is not matched.
  static const std::array<const Mesh*, kRoundNames.size()> shared = [] {
    std::array<const Mesh*, kRoundNames.size()> meshes{};
    for (std::size_t i = 0; i < kRoundNames.size(); ++i) meshes[i] = BuiltinMesh(kRoundNames[i]).get();
    return meshes;
  }();
  const auto found = std::find(shared.begin(), shared.end(), mesh);
  return found == shared.end() ? -1 : static_cast<int>(found - shared.begin());
}

}  // namespace

int SegmentsFor(float radiusPixels) {
  for (int segments : kBuilds) {
    if (OutlineError(segments, radiusPixels) <= kMaxOutlineErrorPixels) return segments;
  }
  return kRoundMeshSegments;
}

float ScreenRadiusPixels(const Bounds& worldBounds, const FrameView& frame) {
  const float radius = std::max({worldBounds.extents.x, worldBounds.extents.y, worldBounds.extents.z});
  if (frame.orthographic) return radius * frame.pixelsPerUnitAtUnitDepth;
  const float nearestDepth = frame.DepthOf(worldBounds.center) - radius;
  constexpr float kAtTheEye = 1e-3f;
  // So large a radius fails every coarse build, which leaves the full one.
  if (nearestDepth <= kAtTheEye) return std::numeric_limits<float>::max();
  return radius * frame.PixelsPerUnitAt(nearestDepth);
}

std::shared_ptr<const Mesh> MeshToDraw(const std::shared_ptr<const Mesh>& mesh, const Bounds& worldBounds,
                                       const FrameView& frame) {
  const int shape = RoundShapeIndex(mesh.get());
  if (shape < 0) return mesh;
  const int segments = SegmentsFor(ScreenRadiusPixels(worldBounds, frame));
  if (segments == kRoundMeshSegments) return mesh;
  return SharedRoundMesh(kRoundNames[static_cast<std::size_t>(shape)], segments);
}

}  // namespace engine::round_mesh_detail
