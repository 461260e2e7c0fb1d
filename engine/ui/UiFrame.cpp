/*
 * Computes where UI rectangles lie, from the canvas down to screen pixels. A walk starts with Root
 * and calls Child once per level; InCanvas and OnScreen then convert a finished frame without
 * changing it.
 */
#include "engine/ui/UiFrame.h"

#include <glm/common.hpp>

#include "engine/ui/RectTransform.h"

namespace engine {

UiFrame UiFrame::Root(Vec2 canvasSize) {
  return UiFrame{CanvasRect{Vec2(0.0f), canvasSize}, Vec2(1.0f), Vec2(0.0f)};
}

UiFrame UiFrame::Child(const RectTransform* rect, Vec2 localScale) const {
  // Without a RectTransform these defaults stretch the child over the whole parent.
  const Vec2 anchorMin = rect ? rect->anchorMin : Vec2(0.0f);
  const Vec2 anchorMax = rect ? rect->anchorMax : Vec2(1.0f);
  const Vec2 pivot = rect ? rect->pivot : Vec2(0.5f);
  const Vec2 anchoredPosition = rect ? rect->anchoredPosition : Vec2(0.0f);
  const Vec2 sizeDelta = rect ? rect->sizeDelta : Vec2(0.0f);

  const Vec2 lowAnchor = local.min + local.size * anchorMin;
  const Vec2 highAnchor = local.min + local.size * anchorMax;
  // In a parent 200 wide starting at 0, anchors 0.25 and 0.75 with sizeDelta -20 give a size of
  // 80; with pivot 0.5 the pivot point is 100 and the child starts at 60.
  const Vec2 size = highAnchor - lowAnchor + sizeDelta;
  const Vec2 pivotPoint = lowAnchor + (highAnchor - lowAnchor) * pivot + anchoredPosition;

  UiFrame child;
  child.local = CanvasRect{pivotPoint - size * pivot, size};
  // canvas = offset + scale * (pivot + s * (p - pivot))
  child.scale = scale * localScale;
  child.offset = offset + scale * (pivotPoint - localScale * pivotPoint);
  return child;
}

CanvasRect UiFrame::InCanvas() const {
  const Vec2 a = offset + scale * local.min;
  const Vec2 b = offset + scale * (local.min + local.size);
  // A negative scale swaps the corners, so min and abs restore a proper rectangle.
  return CanvasRect{glm::min(a, b), glm::abs(b - a)};
}

ScreenRect UiFrame::OnScreen(float pixelsPerUnit, float screenHeight) const {
  const CanvasRect rect = InCanvas();
  ScreenRect screen;
  screen.x = rect.min.x * pixelsPerUnit;
  // The top edge in y-up canvas units becomes the y-down origin.
  screen.y = screenHeight - (rect.min.y + rect.size.y) * pixelsPerUnit;
  screen.width = rect.size.x * pixelsPerUnit;
  screen.height = rect.size.y * pixelsPerUnit;
  return screen;
}

}  // namespace engine
