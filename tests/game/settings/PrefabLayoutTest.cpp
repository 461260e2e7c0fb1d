// The product's layout prefab: it loads cleanly, holds the named parts the code looks up, and its
// bindings work when a finger goes through the settings window.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "SettingsFixture.h"
#include "engine/core/Scene.h"
#include "engine/platform/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Toggle.h"
#include "game/consent/DataUsageWindow.h"
#include "game/consent/OptoutController.h"
#include "game/consent/OptoutWindow.h"
#include "game/ui/SettingWindow.h"
#include "game/ui/SlideToggle.h"

namespace {

using PrefabLayoutTest = settingstest::SettingsFixture;

// Whether a text holds any character outside ASCII (the JP window's texts are Japanese).
bool HasNonAscii(const std::string& text) {
  // In UTF-8 each byte of a multi-byte character is 0x80 or above, so one such byte settles it
  // without decoding. An empty text gives false.
  for (unsigned char c : text) {
    // The loop variable is unsigned because a plain char may be signed, and then these bytes would
    // be negative and never pass the comparison.
    if (c >= 0x80) return true;
  }
  return false;
}

}  // namespace

TEST_F(PrefabLayoutTest, LoadsWithoutAnyMessageAndHoldsTheNamedParts) {
  // The recorder has to exist before the layout is built, so that messages logged while loading
  // are counted.
  engine::LogRecorder lines;
  engine::SceneObject* root = InstantiateLayout();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(lines.Count(), 0u) << ::testing::PrintToString(lines.Texts(engine::LogLevel::Error))
                               << ::testing::PrintToString(lines.Texts(engine::LogLevel::Warning));
  EXPECT_EQ(root->Name(), "SettingCanvas");
  EXPECT_NE(root->GetComponent<engine::Canvas>(), nullptr);
  EXPECT_NE(Find<OptoutController>(*root, "Optout"), nullptr);

  // Every window waits inactive until it is opened.
  for (const char* name :
       {"SettingWindow", "OptoutWindowCCPA", "OptoutWindowJP", "OptoutWindowOther", "DataUsageWindow"}) {
    SCOPED_TRACE(name);
    engine::SceneObject* object = root->FindChild(name);
    // A fatal check, since the lines after it dereference the object.
    ASSERT_NE(object, nullptr);
    EXPECT_FALSE(object->ActiveSelf());
    // The lookup goes by the base class, so one loop serves the settings, opt-out and data usage
    // windows alike.
    EXPECT_NE(object->GetComponent<Window>(), nullptr);
  }
  engine::SceneObject* notice = root->FindChild("SettingWindow/ClipboardSuccessText");
  ASSERT_NE(notice, nullptr) << "a direct child of the window";
  EXPECT_FALSE(notice->ActiveSelf());

  for (const char* name : {"OptoutWindowCCPA", "OptoutWindowJP", "OptoutWindowOther"}) {
    SCOPED_TRACE(name);
    engine::SceneObject* window = root->FindChild(name);
    ASSERT_NE(window, nullptr);
    engine::SceneObject* success = window->FindChild("SuccessText");
    ASSERT_NE(success, nullptr);
    EXPECT_FALSE(success->ActiveSelf());
    engine::SceneObject* check = window->FindChild("Panel/ConfirmToggle/ToggleCheckImage");
    ASSERT_NE(check, nullptr);
    EXPECT_FALSE(check->ActiveSelf());
  }
  // The JP window is still inactive here, and its texts must be found all the same.
  std::vector<std::string> jpTexts;
  for (const engine::Text* text :
       root->FindChild("OptoutWindowJP")->GetComponentsInChildren<engine::Text>(true))
    jpTexts.push_back(text->text);
  // Without this check an empty list would let the loop below pass with nothing examined.
  ASSERT_FALSE(jpTexts.empty());
  // One non-ASCII character per text is enough: a label mixing "OK" with kana passes, a bare "OK"
  // fails.
  for (const std::string& text : jpTexts) EXPECT_TRUE(HasNonAscii(text)) << "not Japanese: " << text;
}

TEST_F(PrefabLayoutTest, TheSettingsWindowOpensFromDataAndAFingerGoesThroughIt) {
  engine::SceneObject* root = InstantiateLayout();
  ASSERT_NE(root, nullptr);
  auto* window = Find<SettingWindow>(*root, "SettingWindow");
  ASSERT_NE(window, nullptr);
  // The identifier has to arrive before the window opens, because its label is filled at opening.
  ReceiveAppInstanceId();
  // Set before Open, which picks the caption by country. "CA" belongs to the Other region, hence
  // the caption below and OptoutWindowOther behind the button.
  UserData().SetCountry("CA");

  window->Open(false);
  ASSERT_TRUE(FinishChange(*window));
  EXPECT_EQ(Find<engine::RichText>(*root, "SettingWindow/Panel/OptoutButton/Caption")->text,
            "Opt Out of Data Use");

  // The tap goes to the Bg child, which carries the toggle. Vibration starts switched on, so a
  // single tap turns it off.
  TapAt("SettingCanvas/SettingWindow/Panel/VibrationSwitch/Bg");
  EXPECT_FALSE(UserData().IsVibrationEnable());
  TapAt("SettingCanvas/SettingWindow/Panel/CopyButton");
  EXPECT_TRUE(root->FindChild("SettingWindow/ClipboardSuccessText")->ActiveSelf());

  TapAt("SettingCanvas/SettingWindow/Panel/OptoutButton");
  auto* other = Find<OptoutWindow>(*root, "OptoutWindowOther");
  // FinishChange also returns true when no change ever began, so the active check after it is what
  // proves that the window opened.
  ASSERT_TRUE(FinishChange(*other));
  EXPECT_TRUE(other->Owner().ActiveSelf());
  // The opt-out window lies over the settings window: its OK is what a finger reaches.
  TapAt("SettingCanvas/OptoutWindowOther/Panel/OKButton");
  ASSERT_TRUE(FinishChange(*other));
  EXPECT_FALSE(other->Owner().ActiveSelf());
  EXPECT_TRUE(window->Owner().ActiveSelf());

  // TapAt fails when something covers its target, so this also shows that the closed opt-out
  // window no longer blocks the settings window.
  TapAt("SettingCanvas/SettingWindow/Panel/OKButton");
  ASSERT_TRUE(FinishChange(*window));
  EXPECT_TRUE(window->IsClose());
  EXPECT_FALSE(window->Owner().ActiveSelf());
}
