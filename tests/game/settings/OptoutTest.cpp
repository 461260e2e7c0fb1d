// The opt-out windows of the CCPA, JP and Other regions, reached from the settings window's
// button as a user would: the opted-out view, the opt-out itself (user data, ad service,
// attribution) and what later openings show.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "SettingsFixture.h"
#include "engine/platform/Log.h"
#include "engine/ui/Toggle.h"
#include "game/consent/OptoutWindow.h"
#include "game/ui/SettingWindow.h"

namespace {

class OptoutTest : public settingstest::SettingsFixture {
 protected:
  // The layout in the scene with the settings window open, for a stored country whose region
  // has an opt-out window (`name` below the layout's root).
  void OpenSettings(const std::string& country, const std::string& name) {
    root = InstantiateLayout();
    ASSERT_NE(root, nullptr);
    settings = Find<SettingWindow>(*root, "SettingWindow");
    optout = Find<OptoutWindow>(*root, name);
    confirm = Find<engine::Toggle>(*root, name + "/Panel/ConfirmToggle");
    ASSERT_TRUE(settings && optout && confirm);
    check = confirm->Owner().FindChild("ToggleCheckImage");
    success = optout->Owner().FindChild("SuccessText");
    ASSERT_TRUE(check && success);
    windowPath = "SettingCanvas/" + name;
    UserData().SetCountry(country);
    settings->Open(false);
    ASSERT_TRUE(FinishChange(*settings));
  }

  // Taps the settings window's opt-out button and lets the opt-out window fade in.
  void OpenOptout() {
    TapAt("SettingCanvas/SettingWindow/Panel/OptoutButton");
    ASSERT_TRUE(optout->Owner().ActiveSelf());
    ASSERT_TRUE(FinishChange(*optout));
  }

  void TapConfirm() { TapAt(windowPath + "/Panel/ConfirmToggle"); }

  void CloseOptout() {
    TapAt(windowPath + "/Panel/OKButton");
    ASSERT_TRUE(FinishChange(*optout));
    ASSERT_FALSE(optout->Owner().ActiveSelf());
  }

  // Whether the window shows the opted-out state: check mark on, box locked.
  void ExpectOptedOutView(bool optedOut) {
    EXPECT_EQ(check->ActiveSelf(), optedOut);
    EXPECT_EQ(confirm->interactable, !optedOut);
  }

  // Everything an opt-out leaves behind, in memory, in the file and at the services.
  void ExpectOptedOutEverywhere() {
    EXPECT_TRUE(UserData().IsDoNotSellMyInformation());
    EXPECT_FALSE(UserData().IsTrackingEnable());
    const nlohmann::json saved = SavedUserData();
    EXPECT_EQ(saved["isDoNotSellMyInformation"], true);
    EXPECT_EQ(saved["isTrackingEnable"], false);
    EXPECT_TRUE(services->Ads().IsDoNotSell());
    ASSERT_TRUE(services->Attribution().WaitIdle(5.0));
    EXPECT_TRUE(services->Attribution().IsForgotten());
    EXPECT_FALSE(services->Attribution().IsEnabled());
    EXPECT_FALSE(adjust->IsAdjustEnable());
  }

  engine::SceneObject* root = nullptr;
  SettingWindow* settings = nullptr;
  OptoutWindow* optout = nullptr;
  engine::Toggle* confirm = nullptr;
  engine::SceneObject* check = nullptr;
  engine::SceneObject* success = nullptr;
  std::string windowPath;
};

}  // namespace

struct RegionCase {
  const char* country;
  const char* window;
};

class OptoutRegionTest : public OptoutTest, public ::testing::WithParamInterface<RegionCase> {};

INSTANTIATE_TEST_SUITE_P(Regions, OptoutRegionTest,
                         ::testing::Values(RegionCase{"US", "OptoutWindowCCPA"},
                                           RegionCase{"TW", "OptoutWindowOther"},
                                           RegionCase{"JP", "OptoutWindowJP"}),
                         [](const auto& info) { return std::string(info.param.country); });

TEST_P(OptoutRegionTest, TickingTheBoxOptsOutEverywhereAndLocksTheBox) {
  ASSERT_NO_FATAL_FAILURE(OpenSettings(GetParam().country, GetParam().window));
  ASSERT_FALSE(services->Ads().IsDoNotSell());
  ASSERT_TRUE(services->Attribution().IsEnabled());
  ASSERT_FALSE(services->Attribution().IsForgotten());
  OpenOptout();
  ExpectOptedOutView(false);
  EXPECT_FALSE(success->ActiveSelf());

  TapConfirm();
  ExpectOptedOutEverywhere();
  EXPECT_TRUE(success->ActiveSelf());
  EXPECT_TRUE(success->ActiveInHierarchy());
  ExpectOptedOutView(true);
  EXPECT_TRUE(optout->Owner().ActiveSelf()) << "the box does not close the window";
  EXPECT_FALSE(adjust->IsStarted()) << "attribution was never started, and the opt-out still reached it";
}

TEST_F(OptoutTest, OpeningAgainAfterOptingOutShowsTheOptOutAndKeepsTheNotice) {
  ASSERT_NO_FATAL_FAILURE(OpenSettings("US", "OptoutWindowCCPA"));
  OpenOptout();
  TapConfirm();
  CloseOptout();

  OpenOptout();
  ExpectOptedOutView(true);
  EXPECT_TRUE(success->ActiveSelf()) << "nothing hides the notice during the scene";

  // A finger on the locked box changes nothing.
  const bool before = confirm->IsOn();
  TapConfirm();
  EXPECT_EQ(confirm->IsOn(), before);
  ExpectOptedOutView(true);
}

TEST_F(OptoutTest, AStoredOptOutIsShownInAFreshSceneWithoutTheNotice) {
  UserData().SetDoNotSellMyInformation(true);
  ASSERT_NO_FATAL_FAILURE(OpenSettings("IN", "OptoutWindowOther"));
  OpenOptout();
  ExpectOptedOutView(true);
  EXPECT_TRUE(confirm->IsOn()) << "the box agrees with its check mark";
  EXPECT_FALSE(success->ActiveSelf());
  Run(0.5);  // the toggle's own start must not hide the check mark again
  ExpectOptedOutView(true);
}

TEST_F(OptoutTest, OptingOutTwiceLeavesTheSameState) {
  ASSERT_NO_FATAL_FAILURE(OpenSettings("US", "OptoutWindowCCPA"));
  OpenOptout();
  TapConfirm();
  const nlohmann::json first = SavedUserData();
  // The box changes again by code (the user cannot, it is locked): whatever the new value, the
  // change opts out once more.
  confirm->SetIsOn(!confirm->IsOn());
  ExpectOptedOutEverywhere();
  EXPECT_EQ(SavedUserData(), first);
  ExpectOptedOutView(true);
  EXPECT_TRUE(success->ActiveSelf());
}

TEST_F(OptoutTest, ReopeningWithoutOptingOutLeavesTheServicesUntouched) {
  ASSERT_NO_FATAL_FAILURE(OpenSettings("US", "OptoutWindowCCPA"));
  OpenOptout();
  CloseOptout();
  OpenOptout();
  ExpectOptedOutView(false);
  EXPECT_FALSE(UserData().IsDoNotSellMyInformation());
  EXPECT_EQ(SavedUserData()["isDoNotSellMyInformation"], false);
  EXPECT_FALSE(services->Ads().IsDoNotSell());
  ASSERT_TRUE(services->Attribution().WaitIdle(5.0));
  EXPECT_FALSE(services->Attribution().IsForgotten());
  EXPECT_TRUE(services->Attribution().IsEnabled());
}
