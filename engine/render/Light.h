#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/scene/Color.h"

namespace engine {

template <class T>
class ComponentType;

// A directional light: parallel rays along its object's forward axis (+z rotated by the
// object's world rotation). The renderer uses the first enabled one it finds.
class Light : public Component {
 public:
  const Color& GetColor() const { return m_color; }
  void SetColor(const Color& color) { m_color = color; }
  float Intensity() const { return m_intensity; }
  void SetIntensity(float intensity) { m_intensity = intensity; }
  // The world direction the light travels in (unit length).
  Vec3 Direction() const;

  // The first enabled light on an active object of the loaded scenes, or null.
  static Light* Main();

  // The fields scene data may set ("color", "intensity").
  static void Describe(ComponentType<Light>& type);

 private:
  Color m_color{1.0f, 0.96f, 0.9f, 1.0f};
  float m_intensity = 1.0f;
};

}  // namespace engine
