/*
 * Presses a button with simulated fingers and with direct Click() calls, then checks how often its
 * listener ran and which tint it drew. The fixture puts the button at x 100..400, y 100..220 and a
 * second panel at x 600..900, so (200, 150) hits the button and (700, 150) hits the other target.
 * The tests read the result from `clicks`, or from the colour of the first item in a fresh draw
 * list.
 */
#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

using engine::Button;
using engine::Color;
using engine::Vec2;

namespace {

class ButtonTest : public UiFixture {
 protected:
  ButtonTest() {
    engine::SceneObject& canvas = MakeCanvas();
    engine::SceneObject& object = Panel(canvas, "OK", 100, 100, 300, 120);
    button = object.AddComponent<Button>();
    button->onClick.AddListener([this] { ++clicks; });
    image = object.GetComponent<engine::Image>();
    Panel(canvas, "Elsewhere", 600, 100, 300, 120);
  }

  // The colour the button's image is drawn with now.
  Color DrawnColour() {
    // Item 0 is the button's image because "OK" is the first panel on the canvas. A panel added
    // before it would make this return the wrong colour.
    const engine::DrawList2D list = DrawNow();
    return list.Items().at(0).color;
  }

  Button* button = nullptr;
  engine::Image* image = nullptr;
  int clicks = 0;
};

}  // namespace

TEST_F(ButtonTest, ClicksOnlyWhenTheFingerGoesDownAndUpOnIt) {
  Tap({200, 150});
  EXPECT_EQ(clicks, 1);
  Down({200, 150});
  MoveTo({700, 150});
  Up({700, 150});  // released over another target
  EXPECT_EQ(clicks, 1);
  Down({700, 150});
  MoveTo({200, 150});
  Up({200, 150});  // pressed elsewhere, released on the button
  EXPECT_EQ(clicks, 1);
  Down({200, 150});
  EXPECT_EQ(clicks, 1);  // not on the way down
  Up({210, 160});
  EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonTest, TintShowsPressedAndDisabledStates) {
  EXPECT_EQ(DrawnColour(), button->normalColor);
  Down({200, 150});
  EXPECT_TRUE(button->IsPressed());
  EXPECT_EQ(DrawnColour(), button->pressedColor);
  MoveTo({700, 150});
  EXPECT_EQ(DrawnColour(), button->pressedColor);  // stays pressed until the finger lifts
  Up({700, 150});
  EXPECT_FALSE(button->IsPressed());
  EXPECT_EQ(DrawnColour(), button->normalColor);
  button->interactable = false;
  EXPECT_EQ(DrawnColour(), button->disabledColor);
}

TEST_F(ButtonTest, NotInteractableButtonsIgnoreFingersAndCode) {
  button->interactable = false;
  Tap({200, 150});
  button->Click();
  EXPECT_EQ(clicks, 0);
  button->interactable = true;
  // The button's own flag is true again here, so the group on the same object is what blocks both
  // the tap and Click().
  button->Owner().AddComponent<engine::CanvasGroup>()->interactable = false;
  Tap({200, 150});
  button->Click();
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(button->IsInteractable());
}

TEST_F(ButtonTest, ClickFromCodeRunsTheSameEvent) {
  button->Click();
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, AListenerMayDestroyTheButtonItClicked) {
  // After the first tap only `clicks` is read, because `button` points into an object that has
  // been passed to Destroy.
  button->onClick.AddListener([this] { engine::Destroy(button->Owner()); });
  Tap({200, 150});
  EXPECT_EQ(clicks, 1);
  Tap({200, 150});
  EXPECT_EQ(clicks, 1);
}
