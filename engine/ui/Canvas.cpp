/*
 * Computes the canvas scale and finds root canvases by walking up the parents. CanvasSize and the
 * argument-free ScaleFactor depend on the current screen size.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"

namespace engine {

float Canvas::ScaleFactor(Vec2 screenSize) const {
  // Floors of 1 keep the divisions and logarithms finite for zero sizes.
  const float refWidth = std::max(referenceResolution.x, 1.0f);
  const float refHeight = std::max(referenceResolution.y, 1.0f);
  const float t = std::clamp(match, 0.0f, 1.0f);
  const float logWidth = std::log2(std::max(screenSize.x, 1.0f) / refWidth);
  const float logHeight = std::log2(std::max(screenSize.y, 1.0f) / refHeight);
  // A 2160 x 1920 screen against 1080 x 1920 has logs 1 and 0; match 0.5 gives 2^0.5, about 1.41.
  return std::exp2(logWidth + (logHeight - logWidth) * t);
}

float Canvas::ScaleFactor() const { return ScaleFactor(ScreenSize()); }

Vec2 Canvas::CanvasSize() const { return ScreenSize() / ScaleFactor(); }

bool Canvas::IsRootCanvas() const {
  if (!IsActiveAndEnabled()) return false;
  for (const SceneObject* node = Owner().Parent(); node; node = node->Parent()) {
    if (const Canvas* above = node->GetComponent<Canvas>(); above && above->IsEnabled()) return false;
  }
  return true;
}

Canvas* Canvas::RootOf(const SceneObject& object) {
  Canvas* root = nullptr;
  for (const SceneObject* node = &object; node; node = node->Parent()) {
    // Overwritten on the way up, so the topmost enabled canvas wins.
    if (Canvas* canvas = node->GetComponent<Canvas>(); canvas && canvas->IsEnabled()) root = canvas;
  }
  return root;
}

Vec2 Canvas::ScreenSize() { return Input::ScreenSize(); }

}  // namespace engine
