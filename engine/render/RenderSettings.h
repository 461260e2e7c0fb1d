#pragma once

#include "engine/scene/Color.h"

namespace engine {

// Scene-wide look: ambient light, linear distance fog, the clear colour used when no camera
// draws, and the blob shadows' ground plane.
struct RenderSettings {
  Color ambient{0.42f, 0.44f, 0.50f, 1.0f};   // added to the directional light on lit surfaces
  bool fogEnabled = false;
  Color fogColor{0.75f, 0.82f, 0.92f, 1.0f};
  float fogStart = 40.0f;                     // distance from the camera where fog begins
  float fogEnd = 150.0f;                      // distance where it is complete
  Color clearColor{0.0f, 0.0f, 0.0f, 1.0f};   // the picture behind the UI when no camera is enabled
  float groundHeight = 0.0f;                  // world y of the plane blob shadows lie on
  Color blobShadowColor{0.0f, 0.0f, 0.0f, 0.35f};
};

}  // namespace engine
