#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

template <class T>
class ComponentType;

// The root of a screen-space UI overlay. Its objects are laid out in canvas units against a
// reference resolution (1080 x 1920 portrait) and scaled to the screen by one factor that blends
// matching the width (match 0) and the height (match 1) logarithmically, so that a UI keeps its
// proportions between aspect ratios. Canvases draw in sortOrder, higher over lower (equal orders
// keep scene order). A Canvas under another canvas is just a part of that canvas.
class Canvas : public Component {
 public:
  Vec2 referenceResolution{1080.0f, 1920.0f};
  float match = 0.5f;  // 0 = match width, 1 = match height
  int sortOrder = 0;

  // Screen pixels per canvas unit for a screen size in pixels.
  float ScaleFactor(Vec2 screenSize) const;
  // Screen pixels per canvas unit for the current screen.
  float ScaleFactor() const;
  // The canvas size in canvas units for the current screen.
  Vec2 CanvasSize() const;
  // Whether this canvas is a root overlay (active, enabled, no enabled Canvas above it).
  bool IsRootCanvas() const;
  // The root canvas above (or at) an object, or nullptr when the object is not in a UI.
  static Canvas* RootOf(const SceneObject& object);
  // The current screen size in pixels (the touch input's drawable size).
  static Vec2 ScreenSize();

  // Registers the fields scene data may set (UiRegistration.cpp).
  static void Describe(ComponentType<Canvas>& type);
};

}  // namespace engine
