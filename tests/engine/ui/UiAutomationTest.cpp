/*
 * Checks how UI automation describes the screen and turns an element path into a touch point. The
 * fixture builds one window on the 1080 x 1920 reference screen, and the positions in its
 * constructor are the source of the coordinates expected in the tests. The tests read snapshots as
 * JSON, ask for the centre of a path along with the reason for a refusal, and play scripted taps
 * that the UI system resolves. Open lists, group alpha and screen size are changed directly on the
 * objects, and the next query must reflect them without a frame in between.
 */
#include "UiFixture.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiAutomation.h"

using engine::Vec2;
using Json = nlohmann::json;

namespace {

// A consent-like window: title, policy text with a link, a switch, a pull-down and OK; plus
// things that must not show up (transparent, inactive, off screen).
class UiAutomationTest : public UiFixture {
 protected:
  UiAutomationTest() {
    engine::SceneObject& canvas = MakeCanvas();
    // Children are placed from this corner, so OK at (350, 850) lands at (90 + 350, 400 + 850) =
    // (440, 1250) on screen, with its centre at (540, 1300).
    window = &Place(canvas, "Window", 90, 400, 900, 1000);
    group = window->AddComponent<engine::CanvasGroup>();
    window->AddComponent<engine::Image>();
    auto* title = Place(*window, "Title", 0, 0, 900, 100).AddComponent<engine::Text>();
    title->text = "Welcome";
    auto* policy = Place(*window, "Policy", 0, 100, 900, 200).AddComponent<engine::RichText>();
    policy->text = R"(Read the <link="https://x.test">policy</link>)";
    engine::SceneObject& toggleObject = Panel(*window, "Agree", 50, 350, 200, 100);
    toggle = toggleObject.AddComponent<engine::Toggle>();
    toggle->SetIsOnWithoutNotify(true);
    engine::SceneObject& countryObject = Panel(*window, "Country", 300, 350, 500, 100);
    country = countryObject.AddComponent<engine::Dropdown>();
    country->SetOptions({"Japan", "United States", "Germany"});
    country->SetValueWithoutNotify(1);
    engine::SceneObject& okObject = Panel(*window, "OK", 350, 850, 200, 100);
    ok = okObject.AddComponent<engine::Button>();
    ok->onClick.AddListener([this] { ++okClicks; });
    Place(okObject, "Label", 0, 0, 200, 100).AddComponent<engine::Text>()->text = "OK";

    Panel(*window, "Hidden", 0, 0, 10, 10).GetComponent<engine::Image>()->color.a = 0;
    Panel(*window, "Inactive", 0, 0, 10, 10).SetActive(false);
    // x = 2000 lies wholly beyond the 1080-pixel width.
    Panel(canvas, "OffScreen", 2000, 0, 100, 100);
  }

  // Keeps the snapshot's own order, which is what the draw-order check compares.
  std::vector<std::string> Paths(const Json& snapshot) {
    std::vector<std::string> paths;
    for (const Json& element : snapshot) paths.push_back(element.at("path").get<std::string>());
    return paths;
  }

  engine::SceneObject* window = nullptr;
  engine::CanvasGroup* group = nullptr;
  engine::Toggle* toggle = nullptr;
  engine::Dropdown* country = nullptr;
  engine::Button* ok = nullptr;
  int okClicks = 0;
};

// Returns a pointer into the given snapshot, or null when no element has the path. The pointer
// holds only while that Json lives unchanged, so the tests keep the snapshot in a variable.
const Json* ElementAt(const Json& snapshot, const std::string& path) {
  for (const Json& element : snapshot) {
    if (element.at("path") == path) return &element;
  }
  return nullptr;
}

}  // namespace

TEST_F(UiAutomationTest, SnapshotListsTheVisibleElementsInDrawOrder) {
  const Json snapshot = ui.Snapshot();
  // The exact list proves the omissions too: Hidden, Inactive and OffScreen must be absent. Each
  // child comes after its parent.
  EXPECT_EQ(Paths(snapshot),
            (std::vector<std::string>{"Canvas/Window", "Canvas/Window/Title", "Canvas/Window/Policy",
                                      "Canvas/Window/Agree", "Canvas/Window/Country", "Canvas/Window/OK",
                                      "Canvas/Window/OK/Label"}));
  // Comparing whole objects fails on an extra key as well as on a missing one. The button's text
  // comes from its Label child; Agree has no text below it, so its element has no "text" key.
  EXPECT_EQ(*ElementAt(snapshot, "Canvas/Window/OK"),
            Json::parse(R"({"path": "Canvas/Window/OK", "type": "Button", "rect": [440, 1250, 200, 100],
                            "text": "OK", "interactable": true})"));
  EXPECT_EQ(*ElementAt(snapshot, "Canvas/Window/Agree"),
            Json::parse(R"({"path": "Canvas/Window/Agree", "type": "Toggle", "rect": [140, 750, 200, 100],
                            "interactable": true, "on": true})"));
  EXPECT_EQ(ElementAt(snapshot, "Canvas/Window/Policy")->at("text"), "Read the policy");
  EXPECT_EQ(ElementAt(snapshot, "Canvas/Window/Country")->at("text"), "United States");
  EXPECT_EQ(ElementAt(snapshot, "Canvas/Window/Country")->at("value"), 1);
  EXPECT_FALSE(ElementAt(snapshot, "Canvas/Window")->contains("text"));
}

TEST_F(UiAutomationTest, SnapshotFollowsGroupsAndOpenLists) {
  group->interactable = false;
  Json snapshot = ui.Snapshot();
  EXPECT_EQ(ElementAt(snapshot, "Canvas/Window/OK")->at("interactable"), false);
  // Zero alpha on the window's group hides the window and everything below it, which leaves the
  // list empty.
  group->alpha = 0;
  EXPECT_TRUE(ui.Snapshot().empty());
  group->alpha = 1;
  group->interactable = true;
  country->Show();
  snapshot = ui.Snapshot();
  // This reference points into `snapshot`, so the snapshot must not be reassigned while it is in
  // use. Rows start below the pull-down at y = 750 + 100, so row 2 lies at 850 + 2 * 100 = 1050.
  const Json& items = ElementAt(snapshot, "Canvas/Window/Country")->at("items");
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[2], Json::parse(R"({"index": 2, "text": "Germany", "rect": [390, 1050, 500, 100]})"));
}

TEST_F(UiAutomationTest, ElementCentresOnlyForWhatATouchWouldReach) {
  std::string why;
  EXPECT_EQ(ui.FindElementCenter("Canvas/Window/OK", &why), Vec2(540, 1300));
  // The label fills its button, so both paths give the same point.
  EXPECT_EQ(ui.FindElementCenter("Canvas/Window/OK/Label", &why), Vec2(540, 1300));
  struct Case {
    std::string path;
    std::string reason;
  };
  const Case cases[] = {
      {"Canvas/Window/Nope", "no object"},
      {"Elsewhere/OK", "no object"},
      {"Canvas/Window/Inactive", "inactive"},
      {"Canvas/Window/Hidden", "transparent"},
      {"Canvas/OffScreen", "off the screen"},
      {"Canvas/Window/Title", "covered by \"Canvas/Window\""},  // the title takes no touches itself
      {"Canvas/Window/Country#1", "not open"},
  };
  engine::Text* title = window->FindChild("Title")->GetComponent<engine::Text>();
  // A touch at the title's centre, (540, 450), now lands on the window's image behind it, which is
  // why the window is reported as the cover.
  title->raycastTarget = false;
  for (const Case& c : cases) {
    // Cleared so that a reason left by the previous case cannot satisfy this one.
    why.clear();
    EXPECT_EQ(ui.FindElementCenter(c.path, &why), std::nullopt) << c.path;
    EXPECT_NE(why.find(c.reason), std::string::npos) << c.path << ": " << why;
  }
  // A cover in front of the button.
  Panel(*window, "Cover", 300, 800, 400, 200);
  // The cover was added last and so lies in front. It spans (390, 1200) to (790, 1400) on screen,
  // which contains the button's centre.
  EXPECT_EQ(ui.FindElementCenter("Canvas/Window/OK", &why), std::nullopt);
  EXPECT_NE(why.find("covered by \"Canvas/Window/Cover\""), std::string::npos) << why;
}

TEST_F(UiAutomationTest, OpenListRowsHaveCentresAndEverythingElseWaits) {
  country->Show();
  std::string why;
  // "#2" picks a row by its zero-based index, and the centre is (390 + 250, 1050 + 50). Three
  // options give rows 0 to 2, so "#3" is refused even while the list is open.
  EXPECT_EQ(ui.FindElementCenter("Canvas/Window/Country#2", &why), Vec2(640, 1100));
  EXPECT_EQ(ui.FindElementCenter("Canvas/Window/Country#3", &why), std::nullopt);
  EXPECT_NE(why.find("no row 3"), std::string::npos) << why;
  EXPECT_EQ(ui.FindElementCenter("Canvas/Window/OK", &why), std::nullopt);
  EXPECT_NE(why.find("is open"), std::string::npos) << why;
}

TEST_F(UiAutomationTest, TapStepsResolveThroughTheUiAndClickLikeAFinger) {
  engine::ScriptedInput script(input);
  script.SetTapResolver(ui.TapResolver());
  // Steps are two frames apart because a tap presses in its own frame and lifts in the next. Their
  // order matters as well: row 2 resolves only once the list is open, and OK only once it has
  // closed again. Paths therefore have to be resolved when a step is due, not when the script is
  // loaded.
  ASSERT_TRUE(script.LoadText(R"({"steps": [
      {"frame": 2, "tap": "Canvas/Window/Agree"},
      {"frame": 4, "tap": "Canvas/Window/Country"},
      {"frame": 6, "tap": "Canvas/Window/Country#2"},
      {"frame": 8, "tap": "Canvas/Window/OK"}]})",
                              "consent.json"));
  for (int i = 0; i < 8; ++i) Frame();
  EXPECT_FALSE(toggle->IsOn());
  EXPECT_EQ(country->Value(), 2);
  EXPECT_EQ(okClicks, 0);  // the finger is still down in frame 8
  Frame();
  EXPECT_EQ(okClicks, 1);
}

TEST_F(UiAutomationTest, TapOnSomethingUntappableWarnsWithTheReason) {
  engine::ScriptedInput script(input);
  script.SetTapResolver(ui.TapResolver());
  script.AddTap(3, "Canvas/Window/Inactive");
  engine::LogRecorder log;
  for (int i = 0; i < 4; ++i) Frame();
  // The path, the reason and the frame together identify the failing step in a script.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "\"Canvas/Window/Inactive\": the object is inactive"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "frame 3"));
  EXPECT_TRUE(input.Touches().empty());
}

TEST_F(UiAutomationTest, ScreenSizeChangesMoveTheCentres) {
  input.SetScreenSize(540, 960);
  // Half the reference size in both directions halves the point (540, 1300). The reason argument
  // may be left out.
  EXPECT_EQ(ui.FindElementCenter("Canvas/Window/OK"), Vec2(270, 650));
}
