/*
 * Checks the draw list the UI system produces: the order of its items, their colours and the
 * layout of text. Each test builds a small canvas tree, draws it straight into a fresh list
 * without running a frame, and compares the items. Since the list is rebuilt on each draw, a test
 * can change an object and draw again to see the effect.
 */
#include "UiFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

using engine::Color;
using engine::DrawItem2D;

namespace {
class UiDrawTest : public UiFixture {};

// Reduces a list to one name per item, in draw order. Text items get a "text:" prefix so they
// cannot be mistaken for a texture of the same name.
std::vector<std::string> Textures(const engine::DrawList2D& list) {
  std::vector<std::string> names;
  for (const DrawItem2D& item : list.Items())
    names.push_back(item.kind == DrawItem2D::Kind::Text ? "text:" + item.text : item.texture);
  return names;
}
}  // namespace

TEST_F(UiDrawTest, CanvasesBySortOrderThenObjectsDepthFirst) {
  engine::SceneObject& hud = MakeCanvas("Hud", 2);
  engine::SceneObject& back = MakeCanvas("Back", -1);
  engine::SceneObject& panel = Panel(hud, "Panel", 0, 0, 100, 100);
  panel.GetComponent<engine::Image>()->sprite = "panel";
  Panel(panel, "Icon", 0, 0, 10, 10).GetComponent<engine::Image>()->sprite = "icon";
  Panel(hud, "Later", 0, 0, 10, 10).GetComponent<engine::Image>()->sprite = "later";
  Panel(back, "Sky", 0, 0, 10, 10).GetComponent<engine::Image>()->sprite = "sky";
  Panel(hud, "Off", 0, 0, 10, 10).GetComponent<engine::Image>()->SetEnabled(false);
  // Back is created second but has the lower sort order, so its sky comes first. Icon precedes
  // Later because a panel's children are drawn before its next sibling.
  EXPECT_EQ(Textures(DrawNow()), (std::vector<std::string>{"sky", "panel", "icon", "later"}));
  hud.SetActive(false);
  EXPECT_EQ(Textures(DrawNow()), (std::vector<std::string>{"sky"}));
}

TEST_F(UiDrawTest, GroupAlphaMultipliesColoursAndZeroAlphaDrawsNothing) {
  engine::SceneObject& canvas = MakeCanvas();
  engine::SceneObject& window = Place(canvas, "Window", 0, 0, 500, 500);
  auto* outer = window.AddComponent<engine::CanvasGroup>();
  outer->alpha = 0.5f;
  engine::SceneObject& inner = Panel(window, "Inner", 0, 0, 100, 100);
  inner.AddComponent<engine::CanvasGroup>()->alpha = 0.5f;
  inner.GetComponent<engine::Image>()->color = Color(1, 0, 0, 0.8f);
  auto* label = Place(inner, "Label", 0, 0, 100, 100).AddComponent<engine::Text>();
  label->text = "Hi";
  label->fontSize = 40;
  label->color = Color(0, 0, 1, 1);
  engine::DrawList2D list = DrawNow();
  ASSERT_EQ(list.Items().size(), 2u);
  // Alphas multiply down the tree: 0.8 * 0.5 * 0.5 = 0.2 for the image and 1 * 0.5 * 0.5 = 0.25
  // for the label. Red, green and blue stay as set.
  EXPECT_EQ(list.Items()[0].color, Color(1, 0, 0, 0.2f));
  EXPECT_EQ(list.Items()[1].kind, DrawItem2D::Kind::Text);
  EXPECT_EQ(list.Items()[1].color, Color(0, 0, 1, 0.25f));
  EXPECT_EQ(list.Items()[1].fontSize, 40.0f);
  outer->alpha = 0;
  EXPECT_TRUE(DrawNow().Items().empty());
}

TEST_F(UiDrawTest, TextIsDrawnLineByLineInCanvasScaledPixels) {
  engine::SceneObject& canvas = MakeCanvas();
  auto* label = Place(canvas, "Label", 100, 100, 100, 400).AddComponent<engine::Text>();
  label->text = "one two three";
  label->fontSize = 20;
  label->alignment = engine::TextAlign::Left;
  label->verticalAlignment = engine::VerticalAlign::Top;
  input.SetScreenSize(540, 960);  // half scale: a 10-pixel font, 5.5 a character, 9 fit in 50
  const engine::DrawList2D list = DrawNow();
  ASSERT_EQ(list.Items().size(), 2u);
  EXPECT_EQ(list.Items()[0].text, "one two");
  EXPECT_EQ(list.Items()[1].text, "three");
  EXPECT_EQ(list.Items()[0].fontSize, 10.0f);
  // The label's corner (100, 100) and width 100 halve to 50. The second line starts one 12-pixel
  // line height below the top, at 50 + 12 = 62, and its rectangle keeps the label's full width.
  EXPECT_TRUE(RectIs(list.Items()[1].rect, 50, 62, 50, 12));
}

TEST_F(UiDrawTest, OverlaySourceDrawsTheSameAsDraw) {
  Panel(MakeCanvas(), "Panel", 0, 0, 10, 10);
  engine::DrawList2D list;
  // The source is a callable that fills whichever list it is given.
  ui.OverlaySource()(list);
  EXPECT_EQ(list.Items().size(), DrawNow().Items().size());
  EXPECT_EQ(list.Items().size(), 1u);
}
