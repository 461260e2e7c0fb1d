/*
 * Turns a camera's settings and its object's transform into view and projection matrices, and
 * converts between world points and pixels. World to screen goes through the matrices; the way
 * back rebuilds a camera-space point (z forward) from the view's half height and rotates it into
 * the world. Both ways share the screen size and the sanitised settings, so a change to one needs
 * the same change in the other.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Find.h"

namespace engine {
namespace {

Vec2 s_screenSize{1080.0f, 1920.0f};

float Aspect(const Vec2& size) { return size.y > 0.0f && size.x > 0.0f ? size.x / size.y : 1.0f; }

}  // namespace

float Camera::SafeFieldOfView() const {
  return std::isfinite(m_fieldOfView) ? std::clamp(m_fieldOfView, 1.0f, 179.0f) : 60.0f;
}

float Camera::SafeNear() const { return std::isfinite(m_nearClip) && m_nearClip > 0.0f ? m_nearClip : 0.01f; }

float Camera::SafeFar() const {
  const float nearClip = SafeNear();
  // A far plane at or before the near one is replaced, so the depth range is never empty: near 0.3
  // with far 0.1 gives 1000.3.
  return std::isfinite(m_farClip) && m_farClip > nearClip ? m_farClip : nearClip + 1000.0f;
}

Mat4 Camera::ViewMatrix() const {
  const Transform& transform = GetTransform();
  const Mat4 cameraToWorld = glm::translate(Mat4(1.0f), transform.Position()) * glm::mat4_cast(transform.Rotation());
  // The inverse leaves points ahead at positive z; the flip makes a point 5 units ahead z = -5, as
  // the glm projections expect.
  return glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(cameraToWorld);
}

Mat4 Camera::ProjectionMatrix() const { return ProjectionMatrix(Aspect(s_screenSize)); }

Mat4 Camera::ProjectionMatrix(float aspect) const {
  // Written as a negated test so that NaN, which fails every comparison, is caught too.
  if (!(aspect > 0.0f) || !std::isfinite(aspect)) aspect = 1.0f;
  if (IsOrthographic()) {
    const float halfHeight = m_orthographicSize;
    return glm::ortho(-halfHeight * aspect, halfHeight * aspect, -halfHeight, halfHeight, SafeNear(), SafeFar());
  }
  return glm::perspective(glm::radians(SafeFieldOfView()), aspect, SafeNear(), SafeFar());
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  const Vec4 clip = ProjectionMatrix() * ViewMatrix() * Vec4(world, 1.0f);
  const Transform& transform = GetTransform();
  const float depth = glm::dot(world - transform.Position(), transform.Forward());
  // In perspective clip.w is the depth, so a point level with the eye would divide by zero; it
  // gets the screen centre instead.
  if (std::abs(clip.w) < 1e-12f) return {s_screenSize.x * 0.5f, s_screenSize.y * 0.5f, depth};
  const Vec2 ndc = Vec2(clip) / clip.w;
  return {(ndc.x * 0.5f + 0.5f) * s_screenSize.x, (0.5f - ndc.y * 0.5f) * s_screenSize.y, depth};
}

Vec3 Camera::PointThroughPixel(const Vec2& screen) const {
  const Vec2 size = s_screenSize;
  // On a 1080 x 1920 screen, pixel (270, 480) becomes (-0.5, 0.5); y is flipped because pixels
  // grow downwards.
  const float ndcX = size.x > 0.0f ? screen.x / size.x * 2.0f - 1.0f : 0.0f;
  const float ndcY = size.y > 0.0f ? 1.0f - screen.y / size.y * 2.0f : 0.0f;
  const float halfHeight = IsOrthographic() ? m_orthographicSize : std::tan(glm::radians(SafeFieldOfView()) * 0.5f);
  return {ndcX * halfHeight * Aspect(size), ndcY * halfHeight, 1.0f};
}

Vec3 Camera::DirectionThroughPixel(const Vec2& screen) const {
  return IsOrthographic() ? Vec3(0.0f, 0.0f, 1.0f) : PointThroughPixel(screen);
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
  const Transform& transform = GetTransform();
  const Vec3 through = PointThroughPixel(Vec2(screen));
  // Orthographic lines through a pixel keep their x and y at every depth.
  const Vec3 local = IsOrthographic() ? Vec3(through.x, through.y, screen.z) : through * screen.z;
  return transform.Position() + transform.Rotation() * local;
}

Ray Camera::ScreenPointToRay(const Vec2& screen) const {
  const Vec3 direction = GetTransform().Rotation() * DirectionThroughPixel(screen);
  // The direction has z = 1 and is longer than 1 away from the centre, hence the normalising.
  return {ScreenToWorldPoint(Vec3(screen, SafeNear())), glm::normalize(direction)};
}

Camera* Camera::Main() {
  if (!Runtime::HasCurrent()) return nullptr;
  Camera* firstEnabled = nullptr;
  for (Camera* camera : FindObjectsOfType<Camera>()) {
    if (!camera->IsActiveAndEnabled()) continue;
    if (camera->Owner().CompareTag("MainCamera")) return camera;
    if (!firstEnabled) firstEnabled = camera;
  }
  return firstEnabled;
}

Vec2 Camera::ScreenSize() { return s_screenSize; }

void Camera::SetScreenSize(const Vec2& pixels) {
  // A rejected size keeps the previous one, so the stored size stays positive and finite.
  if (pixels.x > 0.0f && pixels.y > 0.0f && std::isfinite(pixels.x) && std::isfinite(pixels.y)) s_screenSize = pixels;
}

}  // namespace engine
