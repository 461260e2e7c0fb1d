/*
 * Resolves a UI object's rectangle by climbing its parents to the root canvas, or to the bare
 * screen, and then applying each object's placement on the way back down. Size, CanvasRect and
 * ScreenRect all go through FrameOf, which stores nothing, so each call repeats the climb and sees
 * current values.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

Vec2 LocalScale2D(const SceneObject& object) {
  const Vec3& scale = object.GetTransform().LocalScale();
  return Vec2(scale.x, scale.y);
}

// The frame of `object` given its root canvas (or nullptr for the bare screen).
UiFrame FrameUnder(const SceneObject& object, const Canvas* root) {
  if (root && &root->Owner() == &object) return UiFrame::Root(root->CanvasSize());
  const SceneObject* parent = object.Parent();
  // Under a canvas the climb passes through parents without a RectTransform; without one it stops
  // at the first such parent and starts from the screen size.
  const UiFrame parentFrame = parent && (root || parent->GetComponent<RectTransform>())
                                  ? FrameUnder(*parent, root)
                                  : UiFrame::Root(Canvas::ScreenSize());
  return parentFrame.Child(object.GetComponent<RectTransform>(), LocalScale2D(object));
}

}  // namespace

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
  anchorMin = min;
  anchorMax = max;
}

Vec2 RectTransform::Size() const { return FrameOf(Owner()).local.size; }

CanvasRect RectTransform::CanvasRect() const { return FrameOf(Owner()).InCanvas(); }

ScreenRect RectTransform::ScreenRect() const { return ScreenRectOf(Owner()); }

UiFrame RectTransform::FrameOf(const SceneObject& object) {
  return FrameUnder(object, Canvas::RootOf(object));
}

float RectTransform::PixelsPerUnit(const SceneObject& object) {
  const Canvas* root = Canvas::RootOf(object);
  return root ? root->ScaleFactor() : 1.0f;
}

ScreenRect ScreenRectOf(const SceneObject& object) {
  return RectTransform::FrameOf(object).OnScreen(RectTransform::PixelsPerUnit(object),
                                                 Canvas::ScreenSize().y);
}

}  // namespace engine
