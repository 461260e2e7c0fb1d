// The settings window as laid out in the product's prefab: the opt-out caption per region, the
// sound and vibration switches saved at once, the opt-out button, and the identifier copy.
#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SettingsFixture.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/consent/DataUsageWindow.h"
#include "game/consent/OptoutWindow.h"
#include "game/ui/SettingWindow.h"
#include "game/ui/SlideToggle.h"

namespace {

constexpr const char* kWindow = "SettingCanvas/SettingWindow";
// These are scene paths for TapAt and begin at the layout's root object. Find takes paths below
// that root, so its strings lack the "SettingCanvas/" part.
constexpr const char* kSoundSwitch = "SettingCanvas/SettingWindow/Panel/SoundSwitch/Bg";
constexpr const char* kVibrationSwitch = "SettingCanvas/SettingWindow/Panel/VibrationSwitch/Bg";
constexpr const char* kOptoutButton = "SettingCanvas/SettingWindow/Panel/OptoutButton";
constexpr const char* kCopyButton = "SettingCanvas/SettingWindow/Panel/CopyButton";
constexpr const char* kOKButton = "SettingCanvas/SettingWindow/Panel/OKButton";

// The captions the prefab gives each region, and the one its button shows before any opening.
constexpr const char* kCaptionGDPR = "Data Usage Settings";
constexpr const char* kCaptionOther = "Opt Out of Data Use";
constexpr const char* kCaptionJP = "データ利用の停止";
constexpr const char* kCaptionCCPA = "Do Not Sell My\nPersonal Information";
// A country without a region leaves this text in place, as no caption is chosen for it.
constexpr const char* kCaptionLayout = "Privacy";

// The knob rests half the move width from the centre on either side: 90 / 2 = 45, negative for
// off.
constexpr float kKnobOff = -45.0f;  // the prefab's move width is 90
constexpr float kKnobOn = 45.0f;

// Tests call Place first, then set the country or volumes, then OpenWindow, because the window
// reads its state at opening.
class SettingWindowTest : public settingstest::SettingsFixture {
 protected:
  // The layout placed in the scene and its parts.
  void Place() {
    // A repeated call builds a new instance and repoints the members below. Tests that place
    // several layouts destroy the previous one first, so that a scene path names a single object.
    root = InstantiateLayout();
    ASSERT_NE(root, nullptr);
    window = Find<SettingWindow>(*root, "SettingWindow");
    soundSwitch = Find<SlideToggle>(*root, "SettingWindow/Panel/SoundSwitch");
    vibrationSwitch = Find<SlideToggle>(*root, "SettingWindow/Panel/VibrationSwitch");
    soundKnob = Find<engine::RectTransform>(*root, "SettingWindow/Panel/SoundSwitch/Bg/Knob");
    soundBg = Find<engine::Toggle>(*root, "SettingWindow/Panel/SoundSwitch/Bg");
    caption = Find<engine::RichText>(*root, "SettingWindow/Panel/OptoutButton/Caption");
    appId = Find<engine::Text>(*root, "SettingWindow/Panel/AppIdText");
    notice = root->FindChild("SettingWindow/ClipboardSuccessText");
    ASSERT_TRUE(window && soundSwitch && vibrationSwitch && soundKnob && soundBg && caption && appId &&
                notice);
  }

  // Opens the window as the main game does and lets the fade end.
  void OpenWindow() {
    window->Open(false);
    ASSERT_TRUE(FinishChange(*window));
    ASSERT_TRUE(window->Owner().ActiveInHierarchy());
  }

  // The OK button must be reachable by touch, so no other window may lie over this one when it is
  // called.
  void CloseWithOK() {
    TapAt(kOKButton);
    ASSERT_TRUE(FinishChange(*window));
    ASSERT_TRUE(window->IsClose());
    ASSERT_FALSE(window->Owner().ActiveSelf());
  }

  // The scene owns these objects. After Destroy(*root) the pointers must not be used until Place
  // sets them again.
  engine::SceneObject* root = nullptr;
  SettingWindow* window = nullptr;
  SlideToggle* soundSwitch = nullptr;
  SlideToggle* vibrationSwitch = nullptr;
  engine::RectTransform* soundKnob = nullptr;
  engine::Toggle* soundBg = nullptr;
  engine::RichText* caption = nullptr;
  engine::Text* appId = nullptr;
  engine::SceneObject* notice = nullptr;
};

}  // namespace

// Country codes are matched with their case: "US" gives the CCPA caption, while "us" counts as no
// region, like "DE" or an empty string.
TEST_F(SettingWindowTest, TheOptoutCaptionIsTheStoredCountrysRegionsOrTheLayoutsForNoRegion) {
  struct Case {
    const char* country;
    const char* caption;
  };
  const std::vector<Case> cases = {
      {"BR", kCaptionGDPR},   {"MX", kCaptionGDPR},   {"AU", kCaptionGDPR}, {"IN", kCaptionOther},
      {"CA", kCaptionOther},  {"JP", kCaptionJP},     {"US", kCaptionCCPA}, {"", kCaptionLayout},
      {"DE", kCaptionLayout}, {"us", kCaptionLayout},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("country \"") + c.country + "\"");
    // A fresh layout for each case is essential: a country in no region leaves the caption
    // untouched, so on a shared layout the empty country after "US" would show the CCPA text
    // instead of "Privacy".
    Place();
    UserData().SetCountry(c.country);
    OpenWindow();
    EXPECT_EQ(caption->text, c.caption);
    engine::Destroy(*root);
    // Runs a frame after the destruction, before the next case puts a layout at the same path.
    Frame();
  }
}

// The counterpart of the fresh-layout cases: here one layout is reused, so the "US" caption
// survives an opening with an empty country.
TEST_F(SettingWindowTest, ACountryInNoRegionKeepsWhateverCaptionTheButtonLastShowed) {
  Place();
  UserData().SetCountry("US");
  OpenWindow();
  CloseWithOK();
  UserData().SetCountry("");
  OpenWindow();
  EXPECT_EQ(caption->text, kCaptionCCPA);
  // The window is still open at this point; the new country takes effect at the next opening.
  UserData().SetCountry("JP");
  CloseWithOK();
  OpenWindow();
  EXPECT_EQ(caption->text, kCaptionJP) << "the caption is chosen anew at every opening";
}

// The music volume goes 0.3, 0, 0.45 and the effects volume 0.2, 0, 0.7. Switching on takes the
// defaults from the game settings and does not remember the earlier volumes.
TEST_F(SettingWindowTest, SoundOffSilencesBothVolumesAndOnRestoresTheDefaultsEachSavedAtOnce) {
  Place();
  Orvane::SoundManager::SetVolumeBGM(0.3f);  // not what switching on brings back
  Orvane::SoundManager::SetVolumeSE(0.2f);
  OpenWindow();
  ASSERT_TRUE(soundSwitch->IsEnable());

  TapAt(kSoundSwitch);
  EXPECT_FALSE(soundSwitch->IsEnable());
  EXPECT_FLOAT_EQ(sound->VolumeBGM(), 0.0f);
  EXPECT_FLOAT_EQ(sound->VolumeSE(), 0.0f);
  // The volume has to reach the audio source too, not just the manager's stored value.
  EXPECT_FLOAT_EQ(sound->SeSource()->Volume(), 0.0f);
  EXPECT_FALSE(UserData().IsSoundEnable());
  // SavedUserData waits for a running save to end, so the file can be read right after the tap.
  EXPECT_EQ(SavedUserData()["isSoundEnable"], false);

  Run(0.3);  // the knob's slide ends before the switch takes taps again
  // The fixture steps 0.02 s per frame, so the 0.3 s above is about 15 frames, and the knob must
  // be at rest by then.
  EXPECT_FLOAT_EQ(soundKnob->anchoredPosition.x, kKnobOff);
  TapAt(kSoundSwitch);
  EXPECT_TRUE(soundSwitch->IsEnable());
  EXPECT_FLOAT_EQ(sound->VolumeBGM(), settingstest::kDefaultBgm);
  EXPECT_FLOAT_EQ(sound->VolumeSE(), settingstest::kDefaultSe);
  EXPECT_TRUE(UserData().IsSoundEnable());
  EXPECT_EQ(SavedUserData()["isSoundEnable"], true);
  EXPECT_EQ(SavedUserData()["isVibrationEnable"], true) << "the other switch is left alone";
}

// The switch follows the stored flag, not the volume: it shows off although the music volume is
// 0.3.
TEST_F(SettingWindowTest, OpeningWithSoundOffShowsTheSwitchOffWithoutSlideOrSave) {
  Place();
  // Off in memory only: a save by the window would put it in the file.
  UserData().SetSoundEnable(false);
  // A volume other than zero makes an unwanted switch-off visible, since handling one would set it
  // to 0.
  Orvane::SoundManager::SetVolumeBGM(0.3f);
  // Open is called directly instead of through OpenWindow, because the next checks must see the
  // switch before any frame has run.
  window->Open(false);
  EXPECT_FALSE(soundSwitch->IsEnable());
  EXPECT_FALSE(soundBg->IsOn());
  EXPECT_FLOAT_EQ(soundKnob->anchoredPosition.x, kKnobOff) << "placed at rest, not slid";
  EXPECT_TRUE(soundBg->interactable) << "a slide would lock the switch";
  ASSERT_TRUE(FinishChange(*window));
  EXPECT_FLOAT_EQ(soundKnob->anchoredPosition.x, kKnobOff);
  // The file still holds the value written at creation. A save during opening would have replaced
  // it with false.
  EXPECT_EQ(SavedUserData()["isSoundEnable"], true);
  EXPECT_FLOAT_EQ(sound->VolumeBGM(), 0.3f);
  EXPECT_TRUE(vibrationSwitch->IsEnable());
}

TEST_F(SettingWindowTest, TheVibrationSwitchIsSavedAndLeavesTheVolumesAlone) {
  Place();
  Orvane::SoundManager::SetVolumeBGM(0.3f);
  OpenWindow();
  // This switch shares the window and the saved file with the sound switch, so both flags and the
  // volume are checked after the tap.
  TapAt(kVibrationSwitch);
  EXPECT_FALSE(vibrationSwitch->IsEnable());
  EXPECT_FALSE(UserData().IsVibrationEnable());
  EXPECT_EQ(SavedUserData()["isVibrationEnable"], false);
  EXPECT_EQ(SavedUserData()["isSoundEnable"], true);
  EXPECT_FLOAT_EQ(sound->VolumeBGM(), 0.3f);

  // The next opening shows what was saved.
  CloseWithOK();
  OpenWindow();
  EXPECT_FALSE(vibrationSwitch->IsEnable());
  EXPECT_TRUE(soundSwitch->IsEnable());
}

// Regions with an opt-out window and the one with data usage settings share this button. For no
// region the tap must still land, yet open nothing.
TEST_F(SettingWindowTest, TheOptoutButtonOpensTheStoredRegionsWindowOrNothing) {
  struct Case {
    const char* country;
    const char* opened;  // path below the layout's root; nullptr: nothing
  };
  const std::vector<Case> cases = {
      {"US", "OptoutWindowCCPA"},
      {"IN", "OptoutWindowOther"},
      {"JP", "OptoutWindowJP"},
      {"BR", "DataUsageWindow"},
      {"", nullptr},
      {"DE", nullptr},
  };
  const std::vector<std::string> windows = {"OptoutWindowCCPA", "OptoutWindowJP", "OptoutWindowOther",
                                            "DataUsageWindow"};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("country \"") + c.country + "\"");
    Place();
    UserData().SetCountry(c.country);
    OpenWindow();
    TapAt(kOptoutButton);
    // A fixed half second, about 25 frames, replaces FinishChange because some cases open no
    // window to wait for.
    Run(0.5);
    for (const std::string& name : windows) {
      // The null test comes first, so a case that opens nothing never compares a name with a null
      // pointer and expects false for each window.
      const bool expected = c.opened && name == c.opened;
      // Looked up by the base class, since the four windows are of different types.
      Window* other = Find<Window>(*root, name);
      ASSERT_NE(other, nullptr);
      EXPECT_EQ(other->Owner().ActiveSelf(), expected) << name;
      // Holds for closed windows as well as the opened one, whose fade must have ended within the
      // half second.
      EXPECT_EQ(other->IsDoingChange(), false) << name;
    }
    EXPECT_TRUE(window->Owner().ActiveSelf()) << "the settings window stays open beneath";
    engine::Destroy(*root);
    Frame();
  }
}

TEST_F(SettingWindowTest, TheIdentifierIsShownAndTheCopyButtonPutsItOnTheClipboard) {
  ReceiveAppInstanceId();
  const std::string id = *firebase->AnalyticsInstanceId();
  // Different text is put there first, so a match later proves that the button wrote the
  // identifier.
  engine::SetClipboardText("something else");
  Place();
  OpenWindow();
  EXPECT_EQ(appId->text, id);
  EXPECT_FALSE(notice->ActiveSelf());

  TapAt(kCopyButton);
  EXPECT_EQ(engine::GetClipboardText(), id);
  EXPECT_TRUE(notice->ActiveSelf());
  // ActiveSelf is the object's own flag; this one also requires its parents to be active, so the
  // notice can really be seen.
  EXPECT_TRUE(notice->ActiveInHierarchy());

  // The notice stays until the window opens again.
  Run(1.0);
  EXPECT_TRUE(notice->ActiveSelf());
  CloseWithOK();
  OpenWindow();
  EXPECT_FALSE(notice->ActiveSelf());
}

// An identifier that arrives late appears at the next opening, so the label must not show old text
// in the meantime.
TEST_F(SettingWindowTest, BeforeTheIdentifierArrivesItsLabelIsEmpty) {
  Place();
  // Old text is planted so that the empty label proves a write by the opening, not merely an empty
  // label in the prefab.
  appId->text = "stale";
  OpenWindow();
  EXPECT_EQ(appId->text, "");
  CloseWithOK();
  ReceiveAppInstanceId();
  OpenWindow();
  EXPECT_EQ(appId->text, *firebase->AnalyticsInstanceId()) << "read anew at every opening";
}

TEST_F(SettingWindowTest, OkClosesTheWindowAndTellsTheOwner) {
  Place();
  int closes = 0;
  window->OnCloseListener.Add([&closes](Window*) { ++closes; });
  OpenWindow();
  CloseWithOK();
  // The listener runs once per close, not once for each frame of the fade.
  EXPECT_EQ(closes, 1);
}

namespace {

// The shown texts of a window: every active, non-empty label under it but the identifier.
std::vector<std::string> ShownLabels(engine::SceneObject& window) {
  std::vector<std::string> labels;
  // An explicit stack walks the tree. The labels therefore come out in no layout order, and
  // callers may only check them as a set.
  std::vector<engine::SceneObject*> pending{&window};
  while (!pending.empty()) {
    engine::SceneObject* object = pending.back();
    pending.pop_back();
    // Skipping before the children are pushed drops the whole subtree of an inactive object, such
    // as the copied notice before its first tap.
    if (!object->ActiveInHierarchy()) continue;
    const auto* text = object->GetComponent<engine::Text>();
    // The identifier is left out because it is no translated text and would fail a language check.
    if (text && !text->ShownText().empty() && object->Name() != "AppIdText") labels.push_back(text->ShownText());
    for (const auto& child : object->Children()) pending.push_back(child.get());
  }
  return labels;
}

// Whether a label holds Japanese (kana, kanji or full-width forms): bytes of U+3000 and above.
bool IsJapanese(const std::string& label) {
  // A UTF-8 lead byte of 0xE3 or more starts a character from U+3000 up, and continuation bytes
  // end at 0xBF, so they cannot match. "デ" is E3 83 87 and passes; "é" is C3 A9 and does not. The
  // cast matters where char is signed, as the bytes would compare as negative.
  return std::any_of(label.begin(), label.end(), [](char byte) { return static_cast<unsigned char>(byte) >= 0xE3; });
}

}  // namespace

TEST_F(SettingWindowTest, JapanGetsEveryLabelOfTheSettingsAndOptoutWindowsInJapanese) {
  Place();
  UserData().SetCountry("JP");
  OpenWindow();
  TapAt(kCopyButton);  // the copied notice too
  // Collected after the copy tap, which makes the notice active, and before the opt-out window
  // opens.
  std::vector<std::string> labels = ShownLabels(window->Owner());
  TapAt(kOptoutButton);
  Run(0.5);
  Window* optout = Find<Window>(*root, "OptoutWindowJP");
  ASSERT_TRUE(optout && optout->Owner().ActiveSelf());
  for (std::string& label : ShownLabels(optout->Owner())) labels.push_back(std::move(label));
  // Guards the loop below, which would pass on an empty or nearly empty list.
  EXPECT_GE(labels.size(), 12u);
  for (const std::string& label : labels) EXPECT_TRUE(IsJapanese(label)) << "\"" << label << "\"";
}

// One layout serves both openings, so the English texts must be put back over the Japanese ones.
// With a fresh layout the test would prove nothing.
TEST_F(SettingWindowTest, OtherCountriesKeepTheLayoutsEnglishLabelsEvenAfterJapan) {
  Place();
  UserData().SetCountry("JP");
  OpenWindow();
  CloseWithOK();
  UserData().SetCountry("US");
  OpenWindow();
  const std::vector<std::string> labels = ShownLabels(window->Owner());
  // A superset check, because the window shows further labels, such as the region's caption. The
  // loop after it makes sure that none of them stayed Japanese.
  EXPECT_THAT(labels, ::testing::IsSupersetOf({"Settings", "Sound", "Vibration", "Copy ID"}));
  for (const std::string& label : labels) EXPECT_FALSE(IsJapanese(label)) << "\"" << label << "\"";
}
