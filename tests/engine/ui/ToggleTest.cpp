/*
 * Checks single toggles and toggle groups: the value, the check mark object shown while on, and
 * the change events. MakeToggle lays the toggles out in columns and has each one log "name.on" or
 * "name.off" in the fixture's `events`, so tests can compare both the changes and their order.
 * Groups are separate objects joined through SetGroup, not through the hierarchy. The group tests
 * run a frame after setup, which gives a group the chance to put its starting state right before
 * it is checked.
 */
#include "UiFixture.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

using engine::Toggle;
using engine::ToggleGroup;
using engine::Vec2;
using Events = std::vector<std::string>;

namespace {

class ToggleTest : public UiFixture {
 protected:
  ToggleTest() : canvas(MakeCanvas()) {}

  // A toggle in a 200-wide column at x = 200 * index, with a check mark child as its graphic.
  Toggle& MakeToggle(const std::string& name, int index, ToggleGroup* group = nullptr, bool on = false) {
    engine::SceneObject& object = Panel(canvas, name, 200.0f * static_cast<float>(index), 0, 150, 150);
    engine::SceneObject& check = Place(object, "Check", 0, 0, 150, 150);
    Toggle& toggle = *object.AddComponent<Toggle>();
    toggle.SetGraphicObject(&check);
    toggle.SetGroup(group);
    toggle.SetIsOnWithoutNotify(on);
    // The listener is added last, so the starting value leaves nothing in `events`. `name` is
    // captured by copy because the reference may be to a temporary that is gone when the event
    // runs.
    toggle.onValueChanged.AddListener(
        [this, name](bool value) { events.push_back(name + (value ? ".on" : ".off")); });
    return toggle;
  }

  // Columns start every 200 units and toggles are 150 wide, so index 1 gives (275, 75).
  Vec2 Centre(int index) const { return Vec2(200.0f * static_cast<float>(index) + 75, 75); }

  engine::SceneObject& canvas;
};

}  // namespace

TEST_F(ToggleTest, ClickFlipsTheValueAndShowsTheGraphicWhileOn) {
  Toggle& toggle = MakeToggle("Sound", 0);
  EXPECT_FALSE(toggle.GraphicObject()->ActiveSelf());
  Tap(Centre(0));
  EXPECT_TRUE(toggle.IsOn());
  EXPECT_TRUE(toggle.GraphicObject()->ActiveSelf());
  Tap(Centre(0));
  EXPECT_FALSE(toggle.IsOn());
  EXPECT_FALSE(toggle.GraphicObject()->ActiveSelf());
  EXPECT_EQ(events, (Events{"Sound.on", "Sound.off"}));
}

TEST_F(ToggleTest, SettingFromCodeNotifiesOnlyOnChange) {
  Toggle& toggle = MakeToggle("Sound", 0);
  toggle.SetIsOn(true);
  toggle.SetIsOn(true);
  // The quiet change still hides the check mark. It also makes the next SetIsOn(true) a real
  // change, which is why two "on" events are logged with no "off" between them.
  toggle.SetIsOnWithoutNotify(false);
  EXPECT_FALSE(toggle.GraphicObject()->ActiveSelf());
  toggle.SetIsOn(true);
  EXPECT_EQ(events, (Events{"Sound.on", "Sound.on"}));
}

TEST_F(ToggleTest, AGroupKeepsItsTogglesExclusive) {
  ToggleGroup& group = *Make("Group").AddComponent<ToggleGroup>();
  Toggle& a = MakeToggle("A", 0, &group, true);
  Toggle& b = MakeToggle("B", 1, &group);
  Toggle& c = MakeToggle("C", 2, &group);
  Frame();
  Tap(Centre(1));
  EXPECT_EQ(events, (Events{"A.off", "B.on"}));  // the one going off is told first
  EXPECT_FALSE(a.IsOn());
  EXPECT_TRUE(b.IsOn());
  EXPECT_FALSE(a.GraphicObject()->ActiveSelf());
  // Without allowSwitchOff the on toggle stays on, by touch and by code.
  events.clear();
  // B is already on, so this tap asks it to switch off. The group refuses, and a refused change
  // must not raise an event either.
  Tap(Centre(1));
  b.SetIsOn(false);
  EXPECT_TRUE(b.IsOn());
  EXPECT_TRUE(events.empty());
  // Turning one on from code works the same as a click.
  c.SetIsOn(true);
  EXPECT_EQ(events, (Events{"B.off", "C.on"}));
  EXPECT_EQ(group.ActiveToggles(), (std::vector<Toggle*>{&c}));
}

TEST_F(ToggleTest, AllowSwitchOffLetsTheLastOneGoOff) {
  ToggleGroup& group = *Make("Group").AddComponent<ToggleGroup>();
  // With this set, a tap on the only toggle that is on may leave the group with none on.
  group.allowSwitchOff = true;
  MakeToggle("A", 0, &group, true);
  MakeToggle("B", 1, &group);
  Frame();
  Tap(Centre(0));
  EXPECT_EQ(events, (Events{"A.off"}));
  EXPECT_FALSE(group.AnyTogglesOn());
}

TEST_F(ToggleTest, TheGroupRepairsTheStateTheDataLeftAtItsStart) {
  ToggleGroup& none = *Make("None").AddComponent<ToggleGroup>();
  Toggle& first = MakeToggle("First", 0, &none);
  MakeToggle("Second", 1, &none);
  ToggleGroup& both = *Make("Both").AddComponent<ToggleGroup>();
  // This group accepts having none on, so the only state it must repair is two toggles on at once.
  both.allowSwitchOff = true;
  MakeToggle("Third", 2, &both, false);
  Toggle& fourth = MakeToggle("Fourth", 3, &both, false);
  Toggle& fifth = MakeToggle("Fifth", 4, &both, false);
  // Left both on behind the group's back: inactive toggles do not consult their group.
  fourth.Owner().SetActive(false);
  fifth.Owner().SetActive(false);
  fourth.SetIsOnWithoutNotify(true);
  fifth.SetIsOnWithoutNotify(true);
  fourth.Owner().SetActive(true);
  fifth.Owner().SetActive(true);
  // The frame lets both groups check their members. "None" turns on its first toggle, while "Both"
  // keeps Fourth, the earlier of the two left on, and turns Fifth off.
  Frame();
  EXPECT_TRUE(first.IsOn());  // none was on and switching off is not allowed
  EXPECT_TRUE(fourth.IsOn());
  EXPECT_FALSE(fifth.IsOn());
}

TEST_F(ToggleTest, InactiveTogglesLeaveTheirGroup) {
  ToggleGroup& group = *Make("Group").AddComponent<ToggleGroup>();
  Toggle& a = MakeToggle("A", 0, &group, true);
  Toggle& b = MakeToggle("B", 1, &group);
  Frame();
  a.Owner().SetActive(false);
  EXPECT_EQ(group.Toggles(), (std::vector<Toggle*>{&b}));
  // A is on but inactive, so switching B on must not switch A off as it would for an active
  // member.
  b.SetIsOn(true);
  EXPECT_TRUE(a.IsOn());  // not a member while inactive
  a.Owner().SetActive(true);
  // Only membership is checked after A returns. At this point both toggles had been set on, and
  // which one stays on is not asserted.
  EXPECT_EQ(group.Toggles().size(), 2u);
}

TEST_F(ToggleTest, NotInteractableTogglesIgnoreTouches) {
  Toggle& toggle = MakeToggle("Sound", 0);
  // The toggle starts off and has no group, so a tap that got through would show up both in the
  // value and as an event.
  toggle.interactable = false;
  Tap(Centre(0));
  EXPECT_FALSE(toggle.IsOn());
  EXPECT_TRUE(events.empty());
}
