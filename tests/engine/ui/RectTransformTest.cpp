/*
 * Checks where rectangles land on screen for given anchors, pivots, positions, sizes and scales.
 * Layout values are in canvas units with y up, while the expected rectangles are in pixels with y
 * down from the top-left corner, given as x, y, width, height. Rectangles are read straight after
 * a change to a field, a scale or the screen size, with no frame run in between, so they must
 * follow the current values.
 */
#include "UiFixture.h"
#include "engine/ui/RectTransform.h"

using engine::RectTransform;
using engine::Vec2;

namespace {

class RectTransformTest : public UiFixture {
 protected:
  // Anchors are fractions of the parent's rectangle, `position` is the offset of the pivot from
  // the anchor, and `size` is added to the span between the anchors. With equal anchors that span
  // is zero and `size` is the full size.
  RectTransform& Rect(engine::SceneObject& parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax,
                      Vec2 pivot, Vec2 position, Vec2 size) {
    auto* rect = Make(name, &parent).AddComponent<RectTransform>();
    rect->anchorMin = anchorMin;
    rect->anchorMax = anchorMax;
    rect->pivot = pivot;
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return *rect;
  }
};

}  // namespace

TEST_F(RectTransformTest, CanvasScaleBlendsWidthAndHeightLogarithmically) {
  struct Case {
    int width, height;
    float match;
    float scale;
  };
  // The reference size is 1080 x 1920. At 1080 x 2400 the ratios are 1 and 1.25, and match 0.5
  // gives sqrt(1 * 1.25), about 1.118. A linear blend would give 1.125, which the 1e-4 tolerance
  // rejects.
  const Case cases[] = {
      {1080, 1920, 0.5f, 1.0f},
      {540, 960, 0.5f, 0.5f},
      {2160, 3840, 0.0f, 2.0f},
      {1080, 2400, 0.0f, 1.0f},
      {1080, 2400, 1.0f, 1.25f},
      {1080, 2400, 0.5f, std::sqrt(1.25f)},
      {1440, 1920, 0.5f, std::sqrt(1440.0f / 1080.0f)},
  };
  engine::Canvas& canvas = *MakeCanvas().GetComponent<engine::Canvas>();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " match " << c.match);
    canvas.match = c.match;
    input.SetScreenSize(c.width, c.height);
    EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-4);
    EXPECT_NEAR(canvas.CanvasSize().x * c.scale, static_cast<float>(c.width), 1e-2);
  }
}

TEST_F(RectTransformTest, AnchorsPivotAndPositionPlaceTheRectangle) {
  engine::SceneObject& canvas = MakeCanvas();
  // Stretched over the canvas, 50 units in from each side.
  RectTransform& inset = Rect(canvas, "Inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -100});
  // The stretched size is 1080 - 100 by 1920 - 100, and the centred pivot splits the 100 evenly
  // between opposite sides.
  EXPECT_TRUE(RectIs(inset.ScreenRect(), 50, 50, 980, 1820));
  // Pinned to the top-left corner by its own top-left corner; y up in canvas units.
  RectTransform& corner = Rect(canvas, "Corner", {0, 1}, {0, 1}, {0, 1}, {20, -30}, {200, 100});
  EXPECT_TRUE(RectIs(corner.ScreenRect(), 20, 30, 200, 100));
  // Centred, then moved up: the screen y gets smaller.
  RectTransform& centred =
      Rect(canvas, "Centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 100}, {200, 100});
  // The centre moves from (540, 960) to (540, 860), so the top left corner is at 540 - 100 and 860
  // - 50.
  EXPECT_TRUE(RectIs(centred.ScreenRect(), 440, 810, 200, 100));
  // The pivot is the point the position places.
  centred.pivot = {1, 0};
  // The bottom right corner now sits on (540, 860), giving x 540 - 200 and y 860 - 100.
  EXPECT_TRUE(RectIs(centred.ScreenRect(), 340, 760, 200, 100));
  // A bottom strip stretched horizontally, 150 tall.
  RectTransform& strip = Rect(canvas, "Strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 150});
  EXPECT_TRUE(RectIs(strip.ScreenRect(), 0, 1770, 1080, 150));
  EXPECT_EQ(strip.Size(), Vec2(1080, 150));
}

TEST_F(RectTransformTest, ChildrenAreLaidOutInTheirParentAndFollowItsScale) {
  engine::SceneObject& canvas = MakeCanvas();
  RectTransform& window =
      Rect(canvas, "Window", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 600});
  EXPECT_TRUE(RectIs(window.ScreenRect(), 140, 660, 800, 600));
  RectTransform& ok = Rect(window.Owner(), "OK", {1, 0}, {1, 0}, {1, 0}, {-20, 20}, {200, 80});
  // The window's bottom right corner is at (940, 1260). Going 20 in from both sides puts the
  // button's corner at (920, 1240), so it starts at (720, 1160).
  EXPECT_TRUE(RectIs(ok.ScreenRect(), 720, 1160, 200, 80));
  RectTransform& body = Rect(window.Owner(), "Body", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40});
  EXPECT_TRUE(RectIs(body.ScreenRect(), 160, 680, 760, 560));
  // Scaling the window scales the subtree about the window's pivot (the screen centre).
  window.Owner().GetTransform().SetLocalScale({0.5f, 0.5f, 1});
  EXPECT_TRUE(RectIs(window.ScreenRect(), 340, 810, 400, 300));
  // The button's corner was 180 right of and 200 below the window's pivot at (540, 960). Half of
  // that is 90 and 100, which gives (630, 1060).
  EXPECT_TRUE(RectIs(ok.ScreenRect(), 630, 1060, 100, 40));
}

TEST_F(RectTransformTest, CanvasScaleCarriesUnitsToPixelsOnOtherScreens) {
  engine::SceneObject& canvas = MakeCanvas();
  RectTransform& button = Rect(canvas, "Button", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 100}, {400, 120});
  RectTransform& fill = Rect(canvas, "Fill", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  input.SetScreenSize(540, 960);  // half the reference: everything halves
  EXPECT_TRUE(RectIs(button.ScreenRect(), 170, 850, 200, 60));
  EXPECT_TRUE(RectIs(fill.ScreenRect(), 0, 0, 540, 960));
  input.SetScreenSize(1080, 2400);  // a taller phone, match 0.5: scale sqrt(1.25)
  const float scale = std::sqrt(1.25f);
  // The bottom edge is 100 units above the screen's bottom and the button is 120 tall, so its top
  // is 220 units up.
  EXPECT_TRUE(RectIs(button.ScreenRect(), 540 - 200 * scale, 2400 - 220 * scale, 400 * scale, 120 * scale));
  EXPECT_TRUE(RectIs(fill.ScreenRect(), 0, 0, 1080, 2400));  // stretched objects still fill the screen
}

TEST_F(RectTransformTest, ObjectsWithoutARectFillTheirParent) {
  engine::SceneObject& canvas = MakeCanvas();
  engine::SceneObject& box = Place(canvas, "Box", 100, 200, 300, 400);
  engine::SceneObject& plain = Make("Plain", &box);
  EXPECT_TRUE(RectIs(engine::ScreenRectOf(plain), 100, 200, 300, 400));
  // "Plain" takes over the rectangle of "Box", so this offset counts from (100, 200) and the child
  // lands at (110, 220).
  engine::SceneObject& inner = Place(plain, "Inner", 10, 20, 30, 40);
  EXPECT_TRUE(RectIs(engine::ScreenRectOf(inner), 110, 220, 30, 40));
}
