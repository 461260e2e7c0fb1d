// A UI written as scene data: fields, references and bound events, then operated by touch.
#include "UiFixture.h"
#include "engine/platform/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneAssets.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiAutomation.h"
#include "engine/ui/UiRegistration.h"

namespace {

// The target of the events bound in the data.
class Counter : public engine::Component {
 public:
  void Count() { ++count; }
  void SetFlag(bool value) { flags.push_back(value); }
  // Gives the methods the names by which scene data can bind them. The "call" entries in kScene
  // must match these strings.
  static void Describe(engine::ComponentType<Counter>& type) {
    type.Method("Count", &Counter::Count).Method("SetFlag", &Counter::SetFlag);
  }
  int count = 0;
  // Keeps each value received, so a test can check both how often the event ran and what it
  // passed.
  std::vector<bool> flags;
};

// Window's anchors span the whole canvas with no size difference, so its children's offsets are
// screen pixels: OK covers (100, 100) to (300, 200), and Switch covers (400, 100) to (600, 200).
// Offsets are negative in y because y points up from the top anchor. References and event targets
// use full paths from the canvas, so renaming an object means changing them too. The toggle group
// allows switching off, which lets its only toggle be turned off by a tap. Country's value 7 is
// deliberately beyond its two options.
constexpr const char* kScene = R"({"format": "squadsurge-scene", "version": 1, "objects": [
  {"name": "Canvas", "components": [
     {"type": "Canvas", "fields": {"sortOrder": 3, "match": 0}},
     {"type": "ToggleGroup", "fields": {"allowSwitchOff": true}}],
   "children": [
     {"name": "Counter", "components": [{"type": "Counter"}]},
     {"name": "Window", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
        {"type": "CanvasGroup", "fields": {"alpha": 0.5, "interactable": true, "blocksRaycasts": true}}],
      "children": [
        {"name": "OK", "components": [
           {"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                                               "anchoredPosition": [100, -100], "sizeDelta": [200, 100]}},
           {"type": "Image", "fields": {"color": "#FF8000", "sprite": "UI/button.png"}},
           {"type": "Button", "fields": {"pressedColor": [0.5, 0.5, 0.5, 1],
              "onClick": [{"target": "Canvas/Counter", "component": "Counter", "call": "Count"}]}}],
         "children": [{"name": "Label", "components": [
           {"type": "Text", "fields": {"text": "OK", "fontSize": 40, "alignment": "Right",
                                      "verticalAlignment": "Top", "raycastTarget": false}}]}]},
        {"name": "Switch", "components": [
           {"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                                               "anchoredPosition": [400, -100], "sizeDelta": [200, 100]}},
           {"type": "Image"},
           {"type": "Toggle", "fields": {"isOn": true, "graphic": {"ref": "Canvas/Window/Switch/Knob"},
              "group": {"ref": "Canvas", "component": "ToggleGroup"},
              "onValueChanged": [{"target": "Canvas/Counter", "component": "Counter", "call": "SetFlag"}]}}],
         "children": [{"name": "Knob"}]},
        {"name": "Country", "components": [
           {"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                                               "anchoredPosition": [700, -100], "sizeDelta": [300, 100]}},
           {"type": "Dropdown", "fields": {"options": ["JP", "US"], "value": 7, "maxVisibleItems": 4,
              "captionText": {"ref": "Canvas/Window/Country/Caption", "component": "Text"}}}],
         "children": [{"name": "Caption", "components": [{"type": "Text"}]}]},
        {"name": "Policy", "components": [{"type": "RichText", "fields": {"text": "<b>bold</b>", "raycastTarget": false}}]}]}]}]})";

class UiRegistrationTest : public UiFixture {
 protected:
  // Types are registered before the registry is handed to SceneAssets, which the scene builder
  // then uses to look up component names.
  UiRegistrationTest() {
    engine::RegisterUiComponents(registry);
    registry.Register<Counter>("Counter");
    engine::SceneAssets::SetRegistry(registry);
  }
  // SceneAssets is shared beyond this fixture. The reset runs in the destructor body, while the
  // `registry` member still exists, and keeps the setting from reaching later tests.
  ~UiRegistrationTest() override { engine::SceneAssets::Reset(); }

  // Null means either that no object has the path or that the object lacks a T.
  template <class T>
  T* Get(const std::string& path) {
    engine::SceneObject* object = engine::UiAutomation::FindByPath(path);
    return object ? object->GetComponent<T>() : nullptr;
  }

  engine::ComponentRegistry registry;
};

}  // namespace

TEST_F(UiRegistrationTest, RegistersEveryUiTypeByName) {
  for (const char* name : {"Canvas", "RectTransform", "CanvasGroup", "Image", "Text", "RichText", "Button",
                           "Toggle", "ToggleGroup", "Dropdown"}) {
    EXPECT_TRUE(registry.Find(name)) << name;
  }
  // Shared fields come from the bases.
  EXPECT_TRUE(registry.Find("RichText")->FindField("fontSize"));
  // `interactable` is set on no Dropdown in kScene, so only this check covers it being readable
  // from data.
  EXPECT_TRUE(registry.Find("Dropdown")->FindField("interactable"));
  EXPECT_TRUE(registry.Find("Image")->FindField("raycastTarget"));
}

TEST_F(UiRegistrationTest, SceneDataBuildsAWorkingUi) {
  engine::LogRecorder log;
  ASSERT_TRUE(engine::BuildSceneFromText(kScene, "Ui.scene"));
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty()) << log.Texts(engine::LogLevel::Error).front();
  Frame();

  auto* canvas = Get<engine::Canvas>("Canvas");
  ASSERT_TRUE(canvas);
  EXPECT_EQ(canvas->sortOrder, 3);
  EXPECT_EQ(canvas->match, 0.0f);
  auto* label = Get<engine::Text>("Canvas/Window/OK/Label");
  EXPECT_EQ(label->alignment, engine::TextAlign::Right);
  EXPECT_EQ(label->verticalAlignment, engine::VerticalAlign::Top);
  // "#FF8000" has no alpha digits, so alpha becomes 1; the green byte 80 hex is 128 of 255.
  EXPECT_EQ(Get<engine::Image>("Canvas/Window/OK")->color, engine::Color(1, 128.0f / 255.0f, 0, 1));
  EXPECT_EQ(Get<engine::RichText>("Canvas/Window/Policy")->ShownText(), "bold");
  auto* dropdown = Get<engine::Dropdown>("Canvas/Window/Country");
  // Two options leave 1 as the highest index, so 7 becomes 1 and the caption shows "US".
  EXPECT_EQ(dropdown->Value(), 1);  // clamped when it woke
  EXPECT_EQ(Get<engine::Text>("Canvas/Window/Country/Caption")->text, "US");
  auto* toggle = Get<engine::Toggle>("Canvas/Window/Switch");
  // The reference names both an object and a component, so it yields the ToggleGroup on the
  // canvas. The "graphic" reference names no component and yields the Knob object itself.
  EXPECT_EQ(toggle->Group(), Get<engine::ToggleGroup>("Canvas"));
  EXPECT_TRUE(toggle->GraphicObject()->ActiveSelf());

  // The bound events run when a finger operates the controls.
  auto* counter = Get<Counter>("Canvas/Counter");
  std::string why;
  // The centre is (100 + 200 / 2, 100 + 100 / 2). A result also shows that nothing covers the
  // button: its label and the policy text have raycastTarget off in the data.
  EXPECT_EQ(ui.FindElementCenter("Canvas/Window/OK", &why), engine::Vec2(200, 150)) << why;
  // Tap runs one frame for the press and one for the release, so the click has been delivered when
  // it returns.
  Tap({200, 150});
  EXPECT_EQ(counter->count, 1);
  Tap({500, 150});
  // Exactly one entry, false: the toggle started on, and the tap switched it off. Loading it as on
  // left no entry.
  EXPECT_EQ(counter->flags, std::vector<bool>{false});
  EXPECT_FALSE(toggle->GraphicObject()->ActiveSelf());
  // The data's group alpha reaches the drawn colours.
  const engine::DrawList2D list = DrawNow();
  ASSERT_FALSE(list.Items().empty());
  // Neither the canvas nor the window has an image, so the button's is the first item drawn. Its
  // own alpha of 1 times the group's 0.5 gives 0.5.
  EXPECT_EQ(list.Items()[0].texture, "UI/button.png");
  EXPECT_FLOAT_EQ(list.Items()[0].color.a, 0.5f);
}

TEST_F(UiRegistrationTest, BadUiFieldsAreErrorsNamingTheObject) {
  engine::LogRecorder log;
  // "Middle" is not an accepted alignment name. The error has to give the object's path and the
  // scene's file name, so that the bad entry can be found in the data.
  engine::BuildSceneFromText(R"({"format": "squadsurge-scene", "version": 1, "objects": [
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Label", "components": [{"type": "Text", "fields": {"alignment": "Middle"}}]}]}]})",
                             "Bad.scene");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Canvas/Label")) << log.Count();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Bad.scene"));
}
