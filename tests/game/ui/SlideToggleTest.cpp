// The slide switch: rest positions, silent setting from code, and a tap that slides the knob
// while the control ignores further taps.
#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneAssets.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiAutomation.h"
#include "engine/ui/UiFixture.h"
#include "engine/ui/UiRegistration.h"
#include "game/ui/SlideToggle.h"
#include "game/ui/WindowComponents.h"

namespace {

// Values that SwitchScene splices into the scene text. Tests fill them by position, as in {true,
// 0, 120, true, false}, so a change in the order of the fields silently changes those tests.
struct Layout {
  bool isEnable = false;
  // At 0 or below, the switch uses the background's width as its travel.
  float moveWidth = 0.0f;
  float bgWidth = 120.0f;
  // An inactive switch is not created until it is activated, which lets a test set its value
  // beforehand.
  bool active = true;
  bool bgIsOn = false;  // what the background toggle says in the data
};

// A switch whose background is (100, 100, bgWidth, 40) on the screen, with the knob centred in it.
std::string SwitchScene(const Layout& layout) {
  const std::string b = layout.isEnable ? "true" : "false";
  return R"({"format": "squadsurge-scene", "version": 1, "objects": [
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Switch", "active": )" +
         std::string(layout.active ? "true" : "false") + R"(, "components": [
         {"type": "SlideToggle", "fields": {"_IsEnable": )" +
         b + R"(,
            "_BgToggle": {"ref": "Canvas/Switch/Bg", "component": "Toggle"},
            "_ButtonImage": {"ref": "Canvas/Switch/Bg/Knob", "component": "Image"},
            "_MoveAnimeTime": 0.2, "_MoveWidth": )" +
         std::to_string(layout.moveWidth) + R"(}}],
       "children": [
         {"name": "Bg", "components": [
            {"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
               "anchoredPosition": [100, -100], "sizeDelta": [)" +
         std::to_string(layout.bgWidth) + R"(, 40]}},
            {"type": "Image"},
            {"type": "Toggle", "fields": {"isOn": )" +
         std::string(layout.bgIsOn ? "true" : "false") + R"(}}],
          "children": [
            {"name": "Knob", "components": [
               {"type": "RectTransform", "fields": {"anchoredPosition": [7, 3], "sizeDelta": [40, 40]}},
               {"type": "Image", "fields": {"raycastTarget": false}}]}]}]}]}]})";
}

// Build creates one switch, keeps pointers to its background toggle and knob, and records every
// listener call in changes. The pointers belong to the latest scene built and are dead once that
// scene's canvas is destroyed.
class SlideToggleTest : public UiFixture {
 protected:
  // The types must be registered before any scene text is built, since Build looks them up through
  // the registry set here.
  SlideToggleTest() {
    engine::RegisterUiComponents(registry);
    RegisterWindowComponents(registry);
    engine::SceneAssets::SetRegistry(registry);
  }
  // SceneAssets holds the registry globally, so it is reset here, before the registry member is
  // destroyed.
  ~SlideToggleTest() override { engine::SceneAssets::Reset(); }

  SlideToggle& Build(const Layout& layout) {
    engine::LogRecorder lines;
    EXPECT_TRUE(engine::BuildSceneFromText(SwitchScene(layout), "Switch.scene"));
    // The message, and with it front(), is evaluated only when the check fails, and then the list
    // is not empty.
    EXPECT_TRUE(lines.Texts(engine::LogLevel::Error).empty()) << lines.Texts(engine::LogLevel::Error).front();
    engine::SceneObject* object = engine::UiAutomation::FindByPath("Canvas/Switch");
    SlideToggle* slide = object ? object->GetComponent<SlideToggle>() : nullptr;
    EXPECT_NE(slide, nullptr);
    bg = object->FindChild("Bg")->GetComponent<engine::Toggle>();
    knob = object->FindChild("Bg/Knob")->GetComponent<engine::RectTransform>();
    // Stores the value read inside the callback, so a listener called before the switch had
    // updated its value would record the old one. It is added after the build, so calls made
    // during creation are not recorded.
    slide->OnChangeValueListener.Add([this, slide] { changes.push_back(slide->IsEnable()); });
    return *slide;
  }

  // This is the centre of the default background, which spans x 100 to 220 and y 100 to 140. The
  // knob is not a raycast target, so it can't take the tap from the toggle beneath it.
  void TapSwitch() { Tap({160, 120}); }

  engine::ComponentRegistry registry;
  engine::Toggle* bg = nullptr;
  engine::RectTransform* knob = nullptr;
  std::vector<bool> changes;
};

}  // namespace

TEST_F(SlideToggleTest, TheKnobRestsHalfTheMoveWidthEitherSideOfTheCentre) {
  struct Case {
    float moveWidth;
    float bgWidth;
    bool on;
    float x;
  };
  // The knob rests at plus or minus half the travel: 120 gives 60 and 80 gives 40. The 300 wide
  // background shows that a positive move width overrides the width altogether.
  const Case cases[] = {
      {0, 120, true, 60},  {0, 120, false, -60},  {-5, 120, true, 60},  // 0 or less: the background's width
      {80, 120, true, 40}, {80, 120, false, -40}, {80, 300, true, 40},  // else the move width
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "moveWidth " << c.moveWidth << ", bg " << c.bgWidth << ", on "
                                    << c.on);
    SlideToggle& slide = Build({c.on, c.moveWidth, c.bgWidth, true, c.on});
    EXPECT_FLOAT_EQ(knob->anchoredPosition.x, c.x);
    EXPECT_FLOAT_EQ(knob->anchoredPosition.y, 3.0f);  // only x moves
    EXPECT_EQ(slide.IsEnable(), c.on);
    EXPECT_EQ(slide.IsOn(), c.on);
    // Removes the whole canvas and runs a frame before the next case, which builds a switch under
    // the same path; a leftover one could be found in its place.
    engine::Destroy(slide.Owner().Parent());
    Frame();
  }
}

TEST_F(SlideToggleTest, SetEnableIsSilent) {
  SlideToggle& slide = Build({true, 0, 120, true, true});
  slide.SetEnable(false);
  EXPECT_FALSE(slide.IsEnable());
  EXPECT_FALSE(bg->IsOn());
  // 15 frames of 0.02 s are 0.3 s, longer than a 0.2 s slide, so a slide started by mistake would
  // have moved the knob by now.
  for (int i = 0; i < 15; ++i) Frame();
  EXPECT_FLOAT_EQ(knob->anchoredPosition.x, 60.0f);  // left where it was
  EXPECT_TRUE(changes.empty());
  // A slide would have locked the toggle, so this too shows that none began.
  EXPECT_TRUE(bg->interactable);
  slide.SetEnable(true);
  EXPECT_TRUE(bg->IsOn());
  EXPECT_TRUE(changes.empty());
}

// A value set while the switch is inactive must be kept and used for the first placement. The knob
// stays at its authored x of 7 until then.
TEST_F(SlideToggleTest, AControlCreatedAfterSetEnablePlacesTheKnobForTheValueSet) {
  SlideToggle& slide = Build({false, 0, 120, false, false});
  slide.SetEnable(true);
  EXPECT_FLOAT_EQ(knob->anchoredPosition.x, 7.0f);  // not created yet
  slide.Owner().SetActive(true);
  // Activation places the knob at once, at 120 / 2, with no slide and no frame needed.
  EXPECT_FLOAT_EQ(knob->anchoredPosition.x, 60.0f);
  EXPECT_TRUE(changes.empty());
}

TEST_F(SlideToggleTest, ATapSlidesTheKnobAndCallsTheListenerOnceAtOnce) {
  SlideToggle& slide = Build({false, 0, 120, true, false});
  EXPECT_FLOAT_EQ(knob->anchoredPosition.x, -60.0f);
  TapSwitch();
  // The listener ran in the tap's frame, before the slide ended; the slide is linear.
  EXPECT_EQ(changes, std::vector<bool>{true});
  EXPECT_TRUE(slide.IsEnable());
  // The travel from -60 to 60 is 120 units in 0.2 s, so the tap's own frame of 0.02 s covers 12 of
  // them.
  EXPECT_NEAR(knob->anchoredPosition.x, -48.0f, 1e-3f);  // 0.02 of 0.2 s
  // The toggle is locked for the length of the slide, which is how further taps are kept out.
  EXPECT_FALSE(bg->interactable);

  // Taps during the slide are ignored.
  TapSwitch();
  EXPECT_EQ(changes, std::vector<bool>{true});
  EXPECT_TRUE(slide.IsEnable());
  EXPECT_TRUE(bg->IsOn());

  // Ten frames are a full 0.2 s on top of those already run, enough to finish the slide and unlock
  // the toggle.
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_FLOAT_EQ(knob->anchoredPosition.x, 60.0f);
  EXPECT_TRUE(bg->interactable);

  TapSwitch();
  // Once unlocked, a tap switches back and is reported as its own change.
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
  for (int i = 0; i < 12; ++i) Frame();
  EXPECT_FLOAT_EQ(knob->anchoredPosition.x, -60.0f);
}

TEST_F(SlideToggleTest, TheBackgroundsColourShowsTheValueWhateverSetIt) {
  SlideToggle& slide = Build({false, 0, 120, true, false});
  engine::Image& background = *bg->Owner().GetComponent<engine::Image>();
  // Sampled before any change so that later colours can be compared with it; both states must be
  // reproduced exactly.
  const engine::Color off = background.DrawColor(1.0f);
  TapSwitch();
  EXPECT_TRUE(slide.IsEnable());
  // Waits past the end of the slide before sampling the colour for on.
  for (int i = 0; i < 15; ++i) Frame();
  const engine::Color on = background.DrawColor(1.0f);
  // Clearly apart, not only a shade: the green channel alone moves by more than a tenth.
  EXPECT_GT(on.g - off.g, 0.1f);
  slide.SetEnable(false);  // silent for the knob, not for the colour
  EXPECT_EQ(background.DrawColor(1.0f), off);
  slide.SetEnable(true);
  EXPECT_EQ(background.DrawColor(1.0f), on);
}

// The data says on for the switch but off for its background, and the switch's value wins.
TEST_F(SlideToggleTest, ABackgroundThatDisagreesWithTheSwitchIsLinedUpAtCreation) {
  SlideToggle& slide = Build({true, 0, 120, true, false});
  EXPECT_TRUE(bg->IsOn());
  TapSwitch();  // one tap is one change
  // Had the background stayed off, this tap would have turned it on and reported true or nothing
  // instead of false.
  EXPECT_EQ(changes, std::vector<bool>{false});
  EXPECT_FALSE(slide.IsEnable());
}

TEST_F(SlideToggleTest, RegistersBothTypesWithTheirFields) {
  const auto window = registry.Find("Window");
  const auto slide = registry.Find("SlideToggle");
  // Stops the test here if a type is missing, because both results are dereferenced below.
  ASSERT_TRUE(window && slide);
  // Scene data refers to fields by these exact names, so renaming one in the registration would
  // break existing scenes.
  for (const char* field :
       {"_WinCanvasGroup", "_OKButton", "_CancelButton", "_ContentText", "_OpenTime", "_CloseTime"})
    EXPECT_TRUE(window->FindField(field)) << field;
  for (const char* field : {"_IsEnable", "_BgToggle", "_ButtonImage", "_MoveAnimeTime", "_MoveWidth"})
    EXPECT_TRUE(slide->FindField(field)) << field;
}
