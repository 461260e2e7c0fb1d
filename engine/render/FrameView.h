#pragma once

#include <array>

#include "engine/core/Math.h"
#include "engine/render/Bounds.h"

namespace engine {

class Camera;

// The camera's side of one frame, worked out once: matrices, world axes for camera-facing
// quads, and the frustum for culling.
struct FrameView {
  Mat4 view{1.0f};
  Mat4 projection{1.0f};
  Mat4 viewProjection{1.0f};
  Vec3 eye{0.0f};
  Vec3 forward{0.0f, 0.0f, 1.0f};
  Vec3 right{1.0f, 0.0f, 0.0f};
  Vec3 up{0.0f, 1.0f, 0.0f};
  Vec2 screenSize{1.0f};
  // Screen pixels covered by one world unit one unit away (at every depth when orthographic).
  float pixelsPerUnitAtUnitDepth = 1.0f;
  bool orthographic = false;
  std::array<Vec4, 6> frustum{};          // planes (normal, distance), inside where dot >= 0

  // The view of `camera` for a picture of `screenSize` pixels.
  static FrameView Of(const Camera& camera, const Vec2& screenSize);
  // Whether a world-space box may be seen (false only when it lies outside one frustum plane).
  bool MaySee(const Bounds& bounds) const;
  // Distance in front of the camera.
  float DepthOf(const Vec3& world) const;
  // Screen pixels covered by one world unit facing the camera `depth` in front of it.
  float PixelsPerUnitAt(float depth) const;
  // `world` moved `distance` nearer the camera along the line through its pixel, so that it keeps
  // its place on screen; `distance` must be less than its depth.
  Vec3 TowardsEye(const Vec3& world, float distance) const;
};

}  // namespace engine
