/*
 * Turns a camera and a picture size into plain values once, so that culling and sizing need no
 * further camera calls. Of() fills the struct, and the other methods only read it: MaySee() tests
 * boxes against the stored planes, while the depth and pixel helpers use the stored eye and
 * forward axis.
 */
#include "engine/render/FrameView.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_access.hpp>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace engine {

FrameView FrameView::Of(const Camera& camera, const Vec2& screenSize) {
  FrameView frame;
  const Transform& transform = camera.GetTransform();
  const Quat rotation = transform.Rotation();
  frame.screenSize = screenSize;
  frame.view = camera.ViewMatrix();
  // A height of zero gets an aspect of 1 instead of a division by zero.
  frame.projection = camera.ProjectionMatrix(screenSize.y > 0.0f ? screenSize.x / screenSize.y : 1.0f);
  frame.viewProjection = frame.projection * frame.view;
  frame.eye = transform.Position();
  frame.forward = rotation * Vec3(0, 0, 1);
  frame.right = rotation * Vec3(1, 0, 0);
  frame.up = rotation * Vec3(0, 1, 0);
  frame.orthographic = camera.IsOrthographic();
  // projection[1][1] is 1 / tan(fov / 2): half the screen height spans that many units per depth;
  // orthographic, it is 1 / the half height in units, whatever the depth.
  frame.pixelsPerUnitAtUnitDepth = frame.projection[1][1] * screenSize.y * 0.5f;
  // Gribb-Hartmann: the planes are sums and differences of the matrix rows.
  const Mat4& m = frame.viewProjection;
  const Vec4 row0 = glm::row(m, 0), row1 = glm::row(m, 1), row2 = glm::row(m, 2), row3 = glm::row(m, 3);
  // Clip space keeps -w <= x, so row3 + row0 is the left plane; right, bottom, top, near and far
  // follow.
  frame.frustum = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
  for (Vec4& plane : frame.frustum) {
    const float length = glm::length(Vec3(plane));
    // Unit normals turn the dot products in MaySee() into world distances.
    if (length > 0.0f) plane /= length;
  }
  return frame;
}

bool FrameView::MaySee(const Bounds& bounds) const {
  for (const Vec4& plane : frustum) {
    const Vec3 normal(plane);
    // The box's half size along the normal: normal (0.6, 0.8, 0) and extents (1, 2, 1) reach 2.2,
    // so a centre 2 units outside the plane still passes.
    const float reach = glm::dot(glm::abs(normal), bounds.extents);
    if (glm::dot(normal, bounds.center) + plane.w + reach < 0.0f) return false;
  }
  return true;
}

float FrameView::DepthOf(const Vec3& world) const { return glm::dot(world - eye, forward); }

float FrameView::PixelsPerUnitAt(float depth) const {
  return orthographic ? pixelsPerUnitAtUnitDepth : pixelsPerUnitAtUnitDepth / depth;
}

Vec3 FrameView::TowardsEye(const Vec3& world, float distance) const {
  if (orthographic) return world - forward * distance;
  const float depth = DepthOf(world);
  // At depth 10, moving 2 nearer scales the offset from the eye by 0.8, giving depth 8.
  return eye + (world - eye) * ((depth - distance) / depth);
}

}  // namespace engine
