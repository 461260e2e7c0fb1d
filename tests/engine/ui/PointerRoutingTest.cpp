// Routing through the real input path: raw finger events -> TouchInput -> UiSystem's listener.
#include "UiFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

using engine::Vec2;
using Events = std::vector<std::string>;

namespace {
// Probe() logs what a target receives in the fixture's `events` as "name.down", "name.up" and
// "name.click", so a test can compare order and receiver in one list.
class PointerRoutingTest : public UiFixture {};
}  // namespace

TEST_F(PointerRoutingTest, TheTopmostTargetTakesTheTouch) {
  engine::SceneObject& canvas = MakeCanvas();
  Probe(Panel(canvas, "Back", 0, 0, 500, 500), "back");
  Probe(Panel(canvas, "Front", 100, 100, 200, 200), "front");  // later sibling: drawn over Back
  // (150, 150) lies inside both panels, while (400, 400) is outside Front, which ends at 300, and
  // so reaches Back.
  Tap({150, 150});
  Tap({400, 400});
  EXPECT_EQ(events, (Events{"front.down", "front.up", "front.click", "back.down", "back.up", "back.click"}));
}

TEST_F(PointerRoutingTest, HigherSortOrderCanvasesAreOnTopWhateverTheirSceneOrder) {
  // Top is created first, so creation order alone would not put it above Bottom.
  engine::SceneObject& top = MakeCanvas("Top", 5);
  engine::SceneObject& bottom = MakeCanvas("Bottom", 0);
  Probe(Panel(top, "A", 0, 0, 300, 300), "top");
  Probe(Panel(bottom, "B", 0, 0, 300, 300), "bottom");
  Tap({10, 10});
  EXPECT_EQ(events, (Events{"top.down", "top.up", "top.click"}));
  // The new order, -1 against Bottom's 0, must count on the very next tap, with no canvas rebuilt
  // in between.
  top.GetComponent<engine::Canvas>()->sortOrder = -1;
  events.clear();
  Tap({10, 10});
  EXPECT_EQ(events, (Events{"bottom.down", "bottom.up", "bottom.click"}));
}

TEST_F(PointerRoutingTest, EventsBubbleToTheNearestHandler) {
  engine::SceneObject& canvas = MakeCanvas();
  engine::SceneObject& button = Panel(canvas, "Button", 0, 0, 400, 200);
  // The canvas has a probe too, so the expected list also shows that an event stops at the button
  // and does not bubble on to the canvas.
  Probe(canvas, "canvas");
  Probe(button, "button");
  engine::SceneObject& label = Place(button, "Label", 0, 0, 400, 200);
  label.AddComponent<engine::Text>()->text = "OK";  // a raycast target without a handler
  Tap({50, 50});
  EXPECT_EQ(events, (Events{"button.down", "button.up", "button.click"}));
}

TEST_F(PointerRoutingTest, GroupsDecideWhetherTouchesStopReactOrPassThrough) {
  struct Case {
    const char* name;
    bool interactable;
    bool blocks;
    Events expected;
  };
  // The rows cover all four combinations of the two flags. An empty list means the overlay
  // swallowed the touch: neither it nor the panel under it heard anything.
  const Case cases[] = {
      {"a normal group reacts", true, true, {"overlay.down", "overlay.up", "overlay.click"}},
      {"a non-interactable group blocks but does not react", false, true, {}},
      {"a non-blocking group lets the touch through", true, false, {"under.down", "under.up", "under.click"}},
      {"non-blocking wins over non-interactable", false, false, {"under.down", "under.up", "under.click"}},
  };
  engine::SceneObject& canvas = MakeCanvas();
  Probe(Panel(canvas, "Under", 0, 0, 500, 500), "under");
  engine::SceneObject& overlay = Place(canvas, "Overlay", 0, 0, 1080, 1920);
  auto* group = overlay.AddComponent<engine::CanvasGroup>();
  Probe(Panel(overlay, "Window", 0, 0, 600, 600), "overlay");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    group->interactable = c.interactable;
    group->blocksRaycasts = c.blocks;
    // One set of objects serves all the cases, so events from the previous row must be dropped
    // first.
    events.clear();
    Tap({100, 100});
    EXPECT_EQ(events, c.expected);
  }
}

TEST_F(PointerRoutingTest, RaycastTargetOffAndDisabledGraphicsPassThrough) {
  engine::SceneObject& canvas = MakeCanvas();
  Probe(Panel(canvas, "Under", 0, 0, 500, 500), "under");
  engine::SceneObject& over = Panel(canvas, "Over", 0, 0, 500, 500);
  Probe(over, "over");
  // Each way of hiding "Over" is undone before the next is tried, so each is tested alone. Its
  // probe stays attached throughout: a handler whose image cannot be hit gets no touch.
  over.GetComponent<engine::Image>()->raycastTarget = false;
  Tap({100, 100});
  over.GetComponent<engine::Image>()->raycastTarget = true;
  over.GetComponent<engine::Image>()->SetEnabled(false);
  Tap({100, 100});
  over.GetComponent<engine::Image>()->SetEnabled(true);
  over.SetActive(false);
  Tap({100, 100});
  EXPECT_EQ(events, (Events{"under.down", "under.up", "under.click", "under.down", "under.up", "under.click",
                            "under.down", "under.up", "under.click"}));
}

TEST_F(PointerRoutingTest, ClickNeedsTheReleaseOverThePressedObject) {
  engine::SceneObject& canvas = MakeCanvas();
  Probe(Panel(canvas, "A", 0, 0, 200, 200), "a");
  Probe(Panel(canvas, "B", 300, 0, 200, 200), "b");
  // Down on A, up on B: A hears the up, nobody clicks.
  Down({100, 100});
  // B spans x 300..500, so the finger is over it at release, yet B gets no event because the press
  // began on A.
  MoveTo({400, 100});
  Up({400, 100});
  EXPECT_EQ(events, (Events{"a.down", "a.up"}));
  // Wandering off and back before the release still clicks.
  events.clear();
  Down({100, 100});
  MoveTo({400, 100});
  MoveTo({150, 150});
  Up({150, 150});
  EXPECT_EQ(events, (Events{"a.down", "a.up", "a.click"}));
  // A cancelled press never clicks.
  events.clear();
  Down({100, 100});
  // The cancel is seen by the target when the next frame runs. It arrives as an up without a
  // click, so a pressed target is still released.
  input.CancelAll();
  Frame();
  EXPECT_EQ(events, (Events{"a.down", "a.up"}));
}

TEST_F(PointerRoutingTest, AnObjectThatAppearsOverThePressStopsTheClick) {
  engine::SceneObject& canvas = MakeCanvas();
  Probe(Panel(canvas, "A", 0, 0, 200, 200), "a");
  // The cover has no probe. It only has to be the topmost hit at release, which makes the object
  // under the finger differ from the pressed A.
  engine::SceneObject& cover = Panel(canvas, "Cover", 0, 0, 200, 200);
  cover.SetActive(false);
  Down({100, 100});
  cover.SetActive(true);
  Up({100, 100});
  EXPECT_EQ(events, (Events{"a.down", "a.up"}));
}

TEST_F(PointerRoutingTest, EachFingerKeepsItsOwnPress) {
  engine::SceneObject& canvas = MakeCanvas();
  Probe(Panel(canvas, "A", 0, 0, 200, 200), "a");
  Probe(Panel(canvas, "B", 300, 0, 200, 200), "b");
  // The last argument is the finger id. The fingers lift in the opposite order to their presses,
  // so a single shared press slot would lose A's click.
  Down({100, 100}, 0);
  Down({400, 100}, 1);
  Up({400, 100}, 1);
  Up({100, 100}, 0);
  EXPECT_EQ(events, (Events{"a.down", "b.down", "b.up", "b.click", "a.up", "a.click"}));
}

TEST_F(PointerRoutingTest, ADownAndUpWithinOneFrameStillClicks) {
  engine::SceneObject& canvas = MakeCanvas();
  Probe(Panel(canvas, "A", 0, 0, 200, 200), "a");
  // Both raw events are queued before any frame runs. The first frame delivers the down and the
  // second the up, so the press is visible for one frame instead of vanishing.
  input.FingerDown(0, {50, 50});
  input.FingerUp(0, {50, 50});
  Frame();
  EXPECT_EQ(events, (Events{"a.down"}));
  Frame();
  EXPECT_EQ(events, (Events{"a.down", "a.up", "a.click"}));
}
