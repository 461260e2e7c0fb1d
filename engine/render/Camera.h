#pragma once

#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Ray.h"
#include "engine/scene/Color.h"

namespace engine {

template <class T>
class ComponentType;

// A camera looking along its object's forward axis (+z), y up, x to the right of the picture:
// perspective, or orthographic when it has an orthographic size. Screen points are in drawable
// pixels with the origin at the top-left corner and y growing down (as touches and the UI use
// them); their z is the distance in front of the camera along its forward axis.
class Camera : public Component {
 public:
  // Vertical field of view in degrees.
  float FieldOfView() const { return m_fieldOfView; }
  void SetFieldOfView(float degrees) { m_fieldOfView = degrees; }
  // Half the view's height in world units; 0 (or less) means a perspective camera.
  float OrthographicSize() const { return m_orthographicSize; }
  void SetOrthographicSize(float halfHeight) { m_orthographicSize = halfHeight; }
  bool IsOrthographic() const { return std::isfinite(m_orthographicSize) && m_orthographicSize > 0.0f; }
  float NearClip() const { return m_nearClip; }
  void SetNearClip(float distance) { m_nearClip = distance; }
  float FarClip() const { return m_farClip; }
  void SetFarClip(float distance) { m_farClip = distance; }
  // The colour the picture is cleared to before drawing through this camera.
  const Color& ClearColor() const { return m_clearColor; }
  void SetClearColor(const Color& color) { m_clearColor = color; }

  // World to GL view space (which looks down -z); mirrors z so that the picture matches the
  // left-handed world the content was authored in.
  Mat4 ViewMatrix() const;
  // GL clip space for a width / height aspect ratio (ScreenSize()'s by default). Sanitises bad
  // settings (fov outside 1..179, near <= 0, far <= near) rather than producing NaNs; a
  // negative, infinite or NaN orthographic size leaves the camera perspective.
  Mat4 ProjectionMatrix() const;
  Mat4 ProjectionMatrix(float aspect) const;

  // Pixels (x, y) and depth in front of the camera (z) of a world point.
  Vec3 WorldToScreenPoint(const Vec3& world) const;
  // The world point at screen pixel (x, y) and distance z in front of the camera.
  Vec3 ScreenToWorldPoint(const Vec3& screen) const;
  // The ray from the near plane through a screen pixel (along the forward axis when orthographic).
  Ray ScreenPointToRay(const Vec2& screen) const;

  // The first enabled camera on an active object tagged "MainCamera", else the first enabled
  // camera, else null.
  static Camera* Main();

  // The size in drawable pixels that cameras project to. The renderer sets it every frame from
  // the window; without one it stays at the 1080 x 1920 portrait reference.
  static Vec2 ScreenSize();
  static void SetScreenSize(const Vec2& pixels);

  // The fields scene data may set ("fieldOfView", "orthographicSize", "nearClip", "farClip",
  // "clearColor").
  static void Describe(ComponentType<Camera>& type);

 private:
  // Camera-space point (x right, y up, z forward) on the line through a screen pixel at z = 1,
  // and that line's direction: towards the point from the eye, or forward when orthographic.
  Vec3 PointThroughPixel(const Vec2& screen) const;
  Vec3 DirectionThroughPixel(const Vec2& screen) const;
  float SafeFieldOfView() const;
  float SafeNear() const;
  float SafeFar() const;

  float m_fieldOfView = 60.0f;
  float m_orthographicSize = 0.0f;
  float m_nearClip = 0.3f;
  float m_farClip = 1000.0f;
  Color m_clearColor{0.19f, 0.30f, 0.47f, 1.0f};
};

}  // namespace engine
