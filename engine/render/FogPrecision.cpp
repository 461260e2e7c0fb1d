#include "engine/render/FogPrecision.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace engine {
namespace {

// The largest error vertex fog may make, as a share of the way from the surface colour to the
// fog colour: four of 255 steps, far under what a screenshot comparison or an eye notices.
constexpr float kMaxBlendError = 4.0f / 255.0f;

}  // namespace

FogDetail FogDetailFor(const Bounds& worldBounds, const Vec3& eye, const Vec3& fog) {
  if (fog.z < 0.5f) return FogDetail::None;
  const float start = fog.x;
  const float end = fog.y;
  const float radius = glm::length(worldBounds.extents);
  const float toCentre = glm::distance(worldBounds.center, eye);
  const float nearest = std::max(toCentre - radius, 0.0f);
  const float farthest = toCentre + radius;
  if (end > start && farthest <= start) return FogDetail::None;  // wholly clear
  if (nearest >= end) return FogDetail::PerVertex;               // wholly fogged: every vertex clamps to 0
  // The eye inside the bounds, or a fog that steps from clear to fogged at one distance.
  if (nearest <= 0.0f || end <= start) return FogDetail::PerPixel;
  const float diameter = 2.0f * radius;
  const float distanceError = diameter * diameter / (2.0f * nearest);
  return distanceError > kMaxBlendError * (end - start) ? FogDetail::PerPixel : FogDetail::PerVertex;
}

}  // namespace engine
