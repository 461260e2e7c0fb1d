#pragma once

#include "engine/core/Component.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Color.h"

namespace engine {

template <class T>
class ComponentType;

// A scene's distance fog: surfaces fade linearly into `color` from `start` to `end` units from
// the camera, so that the ground meets the sky in a haze instead of an edge. The renderer uses
// the first enabled one it finds; without one, its own settings hold.
class DistanceFog : public Component {
 public:
  Color color{0.75f, 0.82f, 0.92f, 1.0f};
  float start = 40.0f;
  float end = 150.0f;

  // The renderer's settings with this fog in them.
  RenderSettings AppliedTo(RenderSettings settings) const;

  // The fields scene data may set ("color", "start", "end").
  static void Describe(ComponentType<DistanceFog>& type);
};

}  // namespace engine
