// The data-usage window of the GDPR region, reached from the settings window: the stored choice
// shown before each opening, the OK button following the toggles, and the choice applied on OK.
#include <gmock/gmock.h>

#include <string>

#include "SettingsFixture.h"
#include "engine/platform/Paths.h"
#include "engine/ui/Button.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Toggle.h"
#include "game/consent/DataUsageWindow.h"
#include "game/ui/SettingWindow.h"

namespace {

// Taps go by the full path from the canvas, whereas Find takes paths relative to the layout root.
constexpr const char* kPanel = "SettingCanvas/DataUsageWindow/Panel";

class DataUsageWindowTest : public settingstest::SettingsFixture {
 protected:
  // The layout in the scene, the settings window open for a GDPR country, the data-usage window
  // opened through the opt-out button.
  void OpenDataUsage() {
    // The pointers are filled first and checked together, so a renamed object in the layout stops
    // the set-up before anything is tapped.
    root = InstantiateLayout();
    ASSERT_NE(root, nullptr);
    settings = Find<SettingWindow>(*root, "SettingWindow");
    window = Find<DataUsageWindow>(*root, "DataUsageWindow");
    agree = Find<engine::Toggle>(*root, "DataUsageWindow/Panel/DataUsageAgree");
    notAgree = Find<engine::Toggle>(*root, "DataUsageWindow/Panel/DataUsageNotAgree");
    ok = Find<engine::Button>(*root, "DataUsageWindow/Panel/OKButton");
    mainText = Find<engine::RichText>(*root, "DataUsageWindow/Panel/MainText");
    ASSERT_TRUE(settings && window && agree && notAgree && ok && mainText);
    // Stored before the settings window opens, so the window already finds the country when it is
    // shown.
    UserData().SetCountry("MX");
    settings->Open(false);
    ASSERT_TRUE(FinishChange(*settings));
    Reopen();
  }

  // Needs the settings window to be open, since its opt-out button is what gets tapped. Returns
  // once the opening has finished, so later taps meet a window at rest.
  void Reopen() {
    TapAt("SettingCanvas/SettingWindow/Panel/OptoutButton");
    ASSERT_TRUE(window->Owner().ActiveSelf());
    ASSERT_TRUE(FinishChange(*window));
  }

  // Also waits for the closing to finish, which lets Reopen follow directly.
  void PressOK() {
    TapAt(std::string(kPanel) + "/OKButton");
    ASSERT_TRUE(FinishChange(*window));
  }

  // These point into the instantiated layout and do not own it. They stay null until OpenDataUsage
  // has run, and a non-null root tells a test that the layout is already there.
  engine::SceneObject* root = nullptr;
  SettingWindow* settings = nullptr;
  DataUsageWindow* window = nullptr;
  engine::Toggle* agree = nullptr;
  engine::Toggle* notAgree = nullptr;
  engine::Button* ok = nullptr;
  engine::RichText* mainText = nullptr;
};

}  // namespace

TEST_F(DataUsageWindowTest, EachOpeningShowsTheStoredChoice) {
  // The order true, false, true covers a change in both directions on the same window, so toggles
  // left over from the previous opening would be noticed.
  for (bool doNotSell : {true, false, true}) {
    SCOPED_TRACE(doNotSell ? "do-not-sell stored" : "no do-not-sell stored");
    UserData().SetDoNotSellMyInformation(doNotSell);
    if (!root) {
      // An ASSERT inside a helper leaves only the helper. This wrapper ends the test too, before
      // it can use pointers that are still null.
      ASSERT_NO_FATAL_FAILURE(OpenDataUsage());
    } else {
      Reopen();
    }
    EXPECT_EQ(agree->IsOn(), !doNotSell);
    EXPECT_EQ(notAgree->IsOn(), doNotSell);
    EXPECT_TRUE(ok->interactable) << "a choice is shown, so OK can be pressed";
    // OK without a change applies what is shown: the stored choice again.
    PressOK();
    EXPECT_EQ(UserData().IsDoNotSellMyInformation(), doNotSell);
  }
}

TEST_F(DataUsageWindowTest, TheProductNameIsFilledIntoTheText) {
  ASSERT_NO_FATAL_FAILURE(OpenDataUsage());
  EXPECT_THAT(mainText->text,
              ::testing::StartsWith(std::string(engine::Paths::ProductName()) + " uses data"));
  // The placeholder must be gone completely, which the check of the beginning alone would not
  // show.
  EXPECT_THAT(mainText->text, ::testing::Not(::testing::HasSubstr("<VIEW_APP_NAME>")));
}

TEST_F(DataUsageWindowTest, TheToggleChangesOnlyEnableOkAndSaveNothing) {
  ASSERT_NO_FATAL_FAILURE(OpenDataUsage());
  ASSERT_TRUE(agree->IsOn());
  TapAt(std::string(kPanel) + "/DataUsageNotAgree");
  EXPECT_TRUE(notAgree->IsOn());
  EXPECT_FALSE(agree->IsOn()) << "the two are exclusive in the layout";
  EXPECT_TRUE(ok->interactable);
  // Nothing is applied before OK.
  EXPECT_FALSE(UserData().IsDoNotSellMyInformation());
  EXPECT_EQ(SavedUserData()["isDoNotSellMyInformation"], false);
  EXPECT_FALSE(services->Ads().IsDoNotSell());

  // OK follows the toggle it belongs to: off when the one that changed is off.
  window->OnDataUsage();
  EXPECT_FALSE(ok->interactable);
  window->OnNotDataUsage();
  EXPECT_TRUE(ok->interactable);
}

TEST_F(DataUsageWindowTest, SubmittingNotAgreeOptsOutAndForgetsTheDevice) {
  ASSERT_NO_FATAL_FAILURE(OpenDataUsage());
  TapAt(std::string(kPanel) + "/DataUsageNotAgree");
  PressOK();
  EXPECT_FALSE(window->Owner().ActiveSelf()) << "OK closes the window";
  EXPECT_TRUE(UserData().IsDoNotSellMyInformation());
  EXPECT_FALSE(UserData().IsTrackingEnable());
  // Read after OK, to show that the choice reached the saved data and not just the object in
  // memory.
  const nlohmann::json saved = SavedUserData();
  EXPECT_EQ(saved["isDoNotSellMyInformation"], true);
  EXPECT_EQ(saved["isTrackingEnable"], false);
  EXPECT_TRUE(services->Ads().IsDoNotSell());
  // The attribution client works in the background, so its state is read only once it is idle.
  ASSERT_TRUE(services->Attribution().WaitIdle(5.0));
  EXPECT_FALSE(services->Attribution().IsEnabled());
  EXPECT_TRUE(services->Attribution().IsForgotten());
}

TEST_F(DataUsageWindowTest, SubmittingAgreeTurnsTrackingBackOnWithoutForgetting) {
  // Sets the opted-out state in the user data, the ads and the attribution alike, so that each
  // check after OK sees a real change. This comes before the opening because the toggles take the
  // stored choice at that moment.
  UserData().SetDoNotSellMyInformation(true);
  UserData().SetTrackingEnable(false);
  ads->SetDoNotSell(true);
  adjust->SetAdjustEnable(false);
  ASSERT_NO_FATAL_FAILURE(OpenDataUsage());
  ASSERT_TRUE(notAgree->IsOn());
  TapAt(std::string(kPanel) + "/DataUsageAgree");
  ASSERT_TRUE(agree->IsOn());
  PressOK();
  EXPECT_FALSE(UserData().IsDoNotSellMyInformation());
  EXPECT_TRUE(UserData().IsTrackingEnable());
  const nlohmann::json saved = SavedUserData();
  EXPECT_EQ(saved["isDoNotSellMyInformation"], false);
  EXPECT_EQ(saved["isTrackingEnable"], true);
  EXPECT_FALSE(services->Ads().IsDoNotSell());
  ASSERT_TRUE(services->Attribution().WaitIdle(5.0));
  EXPECT_TRUE(services->Attribution().IsEnabled());
  // Turning attribution off in the set-up is not the same as forgetting the device, and agreeing
  // must not cause that either.
  EXPECT_FALSE(services->Attribution().IsForgotten());
}
