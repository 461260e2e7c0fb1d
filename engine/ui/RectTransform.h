#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/UiFrame.h"

namespace engine {

template <class T>
class ComponentType;

// Places a UI object inside its parent's rectangle, in canvas units with y UP (as editors show
// it; the screen rectangle it gives is y down). The anchors are fractions of the parent's
// rectangle: equal anchors pin a point, differing anchors stretch between them. sizeDelta is the
// size beyond the anchors' span, anchoredPosition moves the pivot from the anchors' reference
// point, and the pivot (fractions of the own rectangle) is where position and scale apply. The
// object's Transform local scale (x, y) scales it and its children about the pivot; the rest of
// the Transform is not used by UI objects. An object without a RectTransform fills its parent.
class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f};
  Vec2 anchorMax{0.5f};
  Vec2 pivot{0.5f};
  Vec2 anchoredPosition{0.0f};
  Vec2 sizeDelta{100.0f};

  // Pins both anchors to one point of the parent.
  void SetAnchors(Vec2 min, Vec2 max);
  // The size of the own rectangle in canvas units (before scaling).
  Vec2 Size() const;
  // The rectangle in canvas units of its root canvas (y up).
  engine::CanvasRect CanvasRect() const;
  // The rectangle in screen pixels (origin top-left, y down).
  engine::ScreenRect ScreenRect() const;
  // The frame of any object under a canvas, or of the screen itself when there is no canvas
  // above it (then one unit is one pixel).
  static UiFrame FrameOf(const SceneObject& object);
  // Screen pixels per canvas unit for an object (1 outside canvases).
  static float PixelsPerUnit(const SceneObject& object);

  // Registers the fields scene data may set (UiRegistration.cpp).
  static void Describe(ComponentType<RectTransform>& type);
};

// The screen rectangle of any UI object (see RectTransform::FrameOf).
ScreenRect ScreenRectOf(const SceneObject& object);

}  // namespace engine
