#pragma once

#include "engine/core/Math.h"
#include "engine/render/DrawList2D.h"

namespace engine {

class RectTransform;

// An axis-aligned rectangle in canvas units: min corner and size, y up.
struct CanvasRect {
  Vec2 min{0.0f};
  Vec2 size{0.0f};
};

// Where a UI object sits: its own rectangle in its local space, and the mapping of that space to
// canvas units (a scale about pivots from the objects' local scales, and an offset). Children are
// laid out against their parent's local rectangle and then carried through the parent's mapping,
// so a scaled parent scales its whole subtree about its pivot.
struct UiFrame {
  CanvasRect local;
  Vec2 scale{1.0f};
  Vec2 offset{0.0f};

  // The frame of a canvas of `canvasSize` units.
  static UiFrame Root(Vec2 canvasSize);
  // The frame of a child placed by `rect` (nullptr: fills this frame) with a local 2D scale.
  UiFrame Child(const RectTransform* rect, Vec2 localScale) const;
  // This frame's rectangle in canvas units.
  CanvasRect InCanvas() const;
  // This frame's rectangle in screen pixels (origin top-left, y down) for a canvas drawn at
  // `pixelsPerUnit` on a screen `screenHeight` pixels tall.
  ScreenRect OnScreen(float pixelsPerUnit, float screenHeight) const;
};

}  // namespace engine
