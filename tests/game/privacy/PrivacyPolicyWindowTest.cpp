// The consent windows of the real preload layout and their controller: which window the device's
// country shows, switching country through the pull-down, the confirm switches, the GDPR window's
// two pages with the data-usage choice saved at once, the product name in the texts, and the
// policy link. Everything is operated by taps through the touch input, as a finger would.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "ConsentFixture.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlatformTestSupport.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/Toggle.h"
#include "game/consent/CanNotPlayWindow.h"
#include "game/consent/PrivacyPolicyUpdateNotificationWindow.h"
#include "game/consent/PrivacyPolicyWindow.h"
#include "game/consent/PrivacyPolicyWindowController.h"
#include "game/consent/PrivacyPolicyWindowForGDPR.h"
#include "game/ui/SlideToggle.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

using consenttest::ConsentFixture;
using consenttest::ScopedLocale;

// These strings are built at start-up in the order they stand here, so kCanvas has to come before
// every path made from it, and kGDPR before the paths of its two pages.
const std::string kCanvas = "PreloadCanvas/";
const std::string kCCPA = kCanvas + "PrivacyPolicyWindowCCPA";
const std::string kGDPR = kCanvas + "PrivacyPolicyWindowGDPR";
const std::string kJP = kCanvas + "PrivacyPolicyWindowJP";
const std::string kOther = kCanvas + "PrivacyPolicyWindowOther";
const std::string kCanNotPlay = kCanvas + "CanNotPlayWindow";
const std::string kUpdate = kCanvas + "PrivacyPolicyUpdateNotificationWindow";
const std::string kGDPRFirst = kGDPR + "/Panel/FirstPage";
const std::string kGDPRSecond = kGDPR + "/Panel/SecondPage";

// Where a window keeps its country pull-down.
std::string CountryListOf(const std::string& window) {
  // The GDPR window has its country list on the first of its two pages, the other windows directly
  // on their panel.
  return window == kGDPR ? kGDPRFirst + "/CountryList" : window + "/Panel/CountryList";
}

// An OK passed on by the controller lands in oks as the path of its window, so a test sees both
// how often OK was pressed and on which window.
class PrivacyPolicyWindowTest : public ConsentFixture {
 protected:
  // The preload layout loaded on its own (no preload flow), the controller opened with the device
  // in `locale`; every OK that reaches the controller's listener is recorded.
  PrivacyPolicyWindowController& OpenConsent(const std::string& locale) {
    // The guard lives until this function returns, so boot, scene load and Open run under the
    // locale, while the taps and frames of the test come after it.
    ScopedLocale device(locale);
    Boot(false);
    runtime.LoadSceneNow("Preload");
    auto& controller = At<PrivacyPolicyWindowController>("PrivacyPolicyWindowController");
    // This entry must be in place before Open, because the controller hands its listener to the
    // windows there and entries added later are not called.
    controller.OnOKListener.Add([this](Window* window) { oks.push_back(window->Owner().Path()); });
    controller.Open();
    return controller;
  }

  // The consent, update and can-not-play windows whose objects are active.
  static std::vector<std::string> ShownWindows() {
    // The result follows the order of this list, not the order of opening, and one expected path
    // also proves that the other five windows are inactive. Only the object's active flag is read,
    // so a window that is still fading counts as shown.
    std::vector<std::string> shown;
    for (const std::string& path : {kCCPA, kGDPR, kJP, kOther, kUpdate, kCanNotPlay}) {
      if (At(path).ActiveSelf()) shown.push_back(path);
    }
    return shown;
  }

  static bool IsInteractable(const std::string& path) { return At<engine::Button>(path).IsInteractable(); }

  std::vector<std::string> oks;
};

// One device locale and what it must lead to. The index is the row in that window's own list, and
// the lists differ in order: the United States is row 10 in the English list and row 0 in the
// Japanese one, Japan is row 5 and row 10. The first option tells the two lists apart.
struct CountryCase {
  const char* locale;
  std::string window;
  int index;
  const char* shownName;
  const char* code;
  const char* firstOption;
  // GoogleTest finds this by argument lookup and prints the locale for a failing case; without it
  // the report would show the bytes of the struct.
  friend void PrintTo(const CountryCase& c, std::ostream* os) { *os << c.locale; }
};

class PrivacyPolicyWindowCountryTest : public PrivacyPolicyWindowTest,
                                       public ::testing::WithParamInterface<CountryCase> {};

TEST_P(PrivacyPolicyWindowCountryTest, TheDeviceCountryShowsItsRegionWindowWithTheCountryChosen) {
  const CountryCase& c = GetParam();
  PrivacyPolicyWindowController& controller = OpenConsent(c.locale);
  EXPECT_THAT(ShownWindows(), ElementsAre(c.window));
  const auto& countryList = At<engine::Dropdown>(CountryListOf(c.window));
  EXPECT_EQ(countryList.Value(), c.index);
  EXPECT_EQ(countryList.CurrentText(), c.shownName);
  EXPECT_EQ(At<engine::Text>(CountryListOf(c.window) + "/Caption").text, c.shownName);
  // The rows run from 0 to 11. The assertion stops the test on a wrong count, because front() on
  // an empty list is undefined.
  ASSERT_EQ(countryList.Options().size(), 12u);
  EXPECT_EQ(countryList.Options().front(), c.firstOption) << "the names of the window's language";
  EXPECT_EQ(controller.SelectedCountry(), c.code);
  EXPECT_EQ(At<PrivacyPolicyWindow>(c.window).SelectedCountry(), c.code);
  EXPECT_FALSE(controller.IsClose());

  // The chosen window fades in; the others stay hidden while it does.
  Frames(30);
  EXPECT_THAT(ShownWindows(), ElementsAre(c.window));
  EXPECT_FLOAT_EQ(At<engine::CanvasGroup>(c.window).alpha, 1.0f);
  EXPECT_FALSE(IsInteractable(c.window == kGDPR ? kGDPRFirst + "/NextButton" : c.window + "/Panel/OKButton"))
      << "nothing can be passed before the policy is confirmed";
}

// The country code becomes the suffix of the test's name, so each case needs its own code;
// GoogleTest refuses two cases with the same name.
INSTANTIATE_TEST_SUITE_P(
    Regions, PrivacyPolicyWindowCountryTest,
    ::testing::Values(CountryCase{"en_US.UTF-8", kCCPA, 10, "United States", "US", "Australia"},
                      CountryCase{"ja_JP.UTF-8", kJP, 10, "日本", "JP", "アメリカ合衆国"},
                      CountryCase{"pt_BR.UTF-8", kGDPR, 1, "Brazil", "BR", "Australia"},
                      CountryCase{"es_MX.UTF-8", kGDPR, 6, "Mexico", "MX", "Australia"},
                      // The pull-down already shows entry 0: no change is reported, the code is
                      // recorded all the same.
                      CountryCase{"en_AU.UTF-8", kGDPR, 0, "Australia", "AU", "Australia"},
                      CountryCase{"en_IN.UTF-8", kOther, 3, "India", "IN", "Australia"},
                      CountryCase{"en_CA.UTF-8", kOther, 2, "Canada", "CA", "Australia"}),
    [](const ::testing::TestParamInfo<CountryCase>& info) { return std::string(info.param.code); });

class PrivacyPolicyNoRegionTest : public PrivacyPolicyWindowTest,
                                  public ::testing::WithParamInterface<const char*> {};

TEST_P(PrivacyPolicyNoRegionTest, ACountryInNoRegionShowsOnlyTheCanNotPlayWindowForGood) {
  PrivacyPolicyWindowController& controller = OpenConsent(GetParam());
  EXPECT_THAT(ShownWindows(), ElementsAre(kCanNotPlay));
  EXPECT_EQ(controller.SelectedCountry(), "");
  EXPECT_FALSE(controller.IsClose());
  // After the tap 60 frames are run, double the 30 in which a consent window fades in, so a late
  // close or a change of window would show.
  Tap(kCanNotPlay + "/Panel/OKButton");
  Frames(60);
  EXPECT_THAT(ShownWindows(), ElementsAre(kCanNotPlay)) << "its OK leads nowhere";
  EXPECT_FALSE(controller.IsClose()) << "a waiting owner keeps waiting";
  EXPECT_TRUE(oks.empty());
}

INSTANTIATE_TEST_SUITE_P(Countries, PrivacyPolicyNoRegionTest,
                         ::testing::Values("de_DE.UTF-8", "en_GB.UTF-8", "C.UTF-8"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           // Test names may not hold a dot. "de_DE.UTF-8" gives its first five
                           // characters, "de_DE", but the same cut of "C.UTF-8" would give
                           // "C.UTF", so the locale without a country is named by hand.
                           const std::string locale = info.param;
                           return locale.substr(0, locale.find('.')) == "C" ? std::string("NoCountry")
                                                                            : locale.substr(0, 5);
                         });

TEST_F(PrivacyPolicyWindowTest, ThePreloadLayoutLoadsWithoutMistakesAndEveryWindowStartsHidden) {
  Boot(false);
  engine::LogRecorder lines;
  runtime.LoadSceneNow("Preload");
  EXPECT_THAT(lines.Texts(engine::LogLevel::Error), ::testing::IsEmpty());
  EXPECT_THAT(lines.Texts(engine::LogLevel::Warning), ::testing::IsEmpty());
  EXPECT_THAT(ShownWindows(), ::testing::IsEmpty());
  EXPECT_EQ(At<engine::RichText>(kCanvas + "NowLoadingText").text, "Now Loading");
  for (const std::string& ok :
       {kCCPA + "/Panel/OKButton", kGDPRFirst + "/NextButton", kGDPRSecond + "/OKButton",
        kJP + "/Panel/OKButton", kOther + "/Panel/OKButton", kUpdate + "/Panel/OKButton"}) {
    // All these windows are hidden at this point, so the button's own flag is read: it has to be
    // off already, before any window is opened.
    EXPECT_FALSE(At<engine::Button>(ok).interactable) << ok << " is pressable before anything is confirmed";
  }
}

TEST_F(PrivacyPolicyWindowTest, PickingBrazilOnTheCcpaWindowSwitchesToTheGdprWindow) {
  PrivacyPolicyWindowController& controller = OpenConsent("en_US.UTF-8");
  PickRow(CountryListOf(kCCPA), 1);
  EXPECT_THAT(ShownWindows(), ElementsAre(kGDPR));
  const auto& gdprList = At<engine::Dropdown>(CountryListOf(kGDPR));
  EXPECT_EQ(gdprList.Value(), 1);
  EXPECT_EQ(gdprList.CurrentText(), "Brazil");
  EXPECT_EQ(controller.SelectedCountry(), "BR");
  EXPECT_TRUE(At(kGDPRFirst).ActiveSelf()) << "the GDPR window starts on its first page";
  EXPECT_FALSE(controller.IsClose());
}

TEST_F(PrivacyPolicyWindowTest, PickingOtherOnTheGdprWindowLeavesOnlyTheCanNotPlayWindow) {
  PrivacyPolicyWindowController& controller = OpenConsent("pt_BR.UTF-8");
  // Row 11 is the last row and belongs to no region, so the consent window goes and only the
  // can-not-play window takes its place.
  PickRow(CountryListOf(kGDPR), 11);
  EXPECT_THAT(ShownWindows(), ElementsAre(kCanNotPlay));
  EXPECT_EQ(controller.SelectedCountry(), "") << "the hidden window recorded the empty code";
  EXPECT_FALSE(controller.IsClose());
}

// The same country has different rows in the two lists, so a switch has to carry the country and
// not the row: row 0 here must arrive as row 10 on the CCPA window, and row 5 there as row 10
// here. Carrying the row would show Australia after the first pick.
TEST_F(PrivacyPolicyWindowTest, JapaneseIndexesMapToTheirOwnCountries) {
  PrivacyPolicyWindowController& controller = OpenConsent("ja_JP.UTF-8");
  PickRow(CountryListOf(kJP), 0);  // "アメリカ合衆国"
  EXPECT_THAT(ShownWindows(), ElementsAre(kCCPA));
  EXPECT_EQ(At<engine::Dropdown>(CountryListOf(kCCPA)).CurrentText(), "United States");
  EXPECT_EQ(controller.SelectedCountry(), "US");
  PickRow(CountryListOf(kCCPA), 5);  // "Japan"
  EXPECT_THAT(ShownWindows(), ElementsAre(kJP));
  EXPECT_EQ(At<engine::Dropdown>(CountryListOf(kJP)).CurrentText(), "日本");
  EXPECT_EQ(controller.SelectedCountry(), "JP");
}

TEST_F(PrivacyPolicyWindowTest, TheConfirmSwitchGatesOkAndOkClosesTheShownWindow) {
  PrivacyPolicyWindowController& controller = OpenConsent("en_US.UTF-8");
  std::vector<std::string> late;
  controller.OnOKListener.Add([&late](Window* window) { late.push_back(window->Owner().Path()); });
  const std::string ok = kCCPA + "/Panel/OKButton";
  const std::string confirm = kCCPA + "/Panel/ConfirmSwitch";
  Frames(30);
  EXPECT_FALSE(IsInteractable(ok));
  Tap(confirm);
  EXPECT_TRUE(At<SlideToggle>(confirm).IsEnable());
  EXPECT_TRUE(IsInteractable(ok));
  Tap(confirm);
  EXPECT_FALSE(IsInteractable(ok)) << "turning the switch off takes OK back";
  Tap(confirm);
  Tap(ok);
  EXPECT_THAT(oks, ElementsAre(kCCPA)) << "the controller's listener, passed on at Open";
  EXPECT_TRUE(late.empty()) << "entries added after Open are not passed on";
  EXPECT_TRUE(controller.IsClose()) << "closed as soon as the close begins";
  // The controller already counts as closed here while the window is still active. The object goes
  // inactive within the next 60 frames, and the limit turns a stuck close into a failure.
  ASSERT_TRUE(RunUntil([&] { return !At(kCCPA).ActiveSelf(); }, 60));
  EXPECT_TRUE(ShownWindows().empty());
  EXPECT_EQ(controller.SelectedCountry(), "US");
}

TEST_F(PrivacyPolicyWindowTest, GdprWindowConfirmsOnPageOneAndSavesTheDataChoiceOnPageTwoAtOnce) {
  PrivacyPolicyWindowController& controller = OpenConsent("pt_BR.UTF-8");
  const std::string next = kGDPRFirst + "/NextButton";
  const std::string ok = kGDPRSecond + "/OKButton";
  const std::string agree = kGDPRSecond + "/DataUsageChoice/DataUsageAgree";
  const std::string notAgree = kGDPRSecond + "/DataUsageChoice/DataUsageNotAgree";
  EXPECT_TRUE(At(kGDPRFirst).ActiveSelf());
  EXPECT_FALSE(At(kGDPRSecond).ActiveSelf());

  Tap(kGDPRFirst + "/ConfirmSwitch");
  EXPECT_TRUE(IsInteractable(next)) << "confirming enables Next";
  EXPECT_FALSE(At<engine::Button>(ok).interactable) << "and leaves OK alone";
  Tap(next);
  EXPECT_FALSE(At(kGDPRFirst).ActiveSelf());
  EXPECT_TRUE(At(kGDPRSecond).ActiveSelf());
  EXPECT_FALSE(IsInteractable(ok)) << "no choice yet";

  Tap(notAgree);
  // The saved data is fetched anew after each choice. A missing key would read as null, which
  // equals neither false nor -1, so these checks also prove that the keys were written.
  nlohmann::json saved = SavedUserData();
  EXPECT_EQ(saved["isTrackingEnable"], false) << "saved before OK";
  EXPECT_EQ(saved["isDoNotSellMyInformation"], true);
  EXPECT_EQ(saved["consentPrivacyPolicyVersion"], -1) << "the consent itself is the owner's to record";
  EXPECT_EQ(saved["country"], "");
  EXPECT_TRUE(IsInteractable(ok));

  Tap(agree);
  EXPECT_FALSE(At<engine::Toggle>(notAgree).IsOn()) << "the two choices are exclusive";
  saved = SavedUserData();
  EXPECT_EQ(saved["isTrackingEnable"], true);
  EXPECT_EQ(saved["isDoNotSellMyInformation"], false);
  EXPECT_TRUE(IsInteractable(ok));

  // Tapping the chosen entry turns it off, so neither is on and OK is locked again, while the
  // saved value stays at the last real choice.
  Tap(agree);  // no choice again
  EXPECT_FALSE(IsInteractable(ok));
  EXPECT_EQ(SavedUserData()["isTrackingEnable"], true) << "turning a choice off saves nothing";

  Tap(notAgree);
  Tap(ok);
  EXPECT_THAT(oks, ElementsAre(kGDPR));
  EXPECT_TRUE(controller.IsClose());
  EXPECT_EQ(controller.SelectedCountry(), "BR");
  EXPECT_EQ(SavedUserData()["isTrackingEnable"], false);
}

TEST_F(PrivacyPolicyWindowTest, TextsCarryTheProductNameAndHttpsPolicyLinks) {
  OpenConsent("en_US.UTF-8");
  const std::string product(engine::Paths::ProductName());
  // The device is in the United States, so only the CCPA window is open. The names must be filled
  // in on the hidden windows as well, since a country switch can bring them up.
  for (const std::string& window : {kCCPA, kGDPR, kJP, kOther}) {
    SCOPED_TRACE(window);
    EXPECT_EQ(At<engine::Text>(window + "/Panel/AppNameText").text, product);
  }
  const std::vector<std::string> mainTexts = {kCCPA + "/Panel/MainText",       kGDPRFirst + "/MainText",
                                              kGDPRSecond + "/SecondMainText", kJP + "/Panel/MainText",
                                              kOther + "/Panel/MainText",      kUpdate + "/Panel/MainText"};
  for (const std::string& path : mainTexts) {
    SCOPED_TRACE(path);
    const auto& text = At<engine::RichText>(path);
    EXPECT_THAT(text.text, Not(HasSubstr("<VIEW_APP_NAME>")));
    if (path != kUpdate + "/Panel/MainText") {
      EXPECT_THAT(text.ShownText(), HasSubstr(product));
    }
    ASSERT_FALSE(text.Markup().links.empty()) << "each text links the privacy policy";
    for (const auto& link : text.Markup().links) {
      // With position 0, rfind can match only at the very start, so this is a prefix test: it
      // gives 0 for a link that begins so and npos otherwise.
      EXPECT_EQ(link.id.rfind("https://", 0), 0u) << link.id;
      EXPECT_TRUE(engine::UrlOpener::IsOpenable(link.id)) << link.id;
    }
  }
}

TEST_F(PrivacyPolicyWindowTest, TappingThePolicyLinkOpensItThroughTheUrlOpener) {
  std::vector<std::string> opened;
  engine::UrlOpener::SetHandler([&opened](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  OpenConsent("en_US.UTF-8");
  Frames(30);
  const auto& text = At<engine::RichText>(kCCPA + "/Panel/MainText");
  ASSERT_FALSE(text.Markup().links.empty());
  // The middle of the link's first character, found through the label's own layout.
  const std::size_t first = text.Markup().links.front().begin;
  const engine::ScreenRect rect = engine::ScreenRectOf(text.Owner());
  const engine::TextLayout layout = text.CurrentLayout();
  std::optional<engine::Vec2> onLink;
  for (std::size_t i = 0; i < layout.Lines().size(); ++i) {
    const engine::TextLine& line = layout.Lines()[i];
    // A line covers the code points from its first up to, but not including, first plus count. A
    // link at 43 in a line that starts at 40 with 20 code points is inside, and its place in the
    // line is 43 - 40 = 3.
    if (first < line.firstCodePoint || first >= line.firstCodePoint + line.CodePointCount()) continue;
    const engine::Vec2 origin = layout.LineOrigin(i, rect, text.alignment, text.verticalAlignment);
    const std::size_t at = first - line.firstCodePoint;
    // For place 3 this is the middle between carets 3 and 4, half a line down, which keeps the
    // point away from the edges where the hit could fall to a neighbour.
    onLink = engine::Vec2(origin.x + (line.carets[at] + line.carets[at + 1]) * 0.5f,
                          origin.y + layout.LineHeight() * 0.5f);
  }
  ASSERT_TRUE(onLink) << "the policy link is drawn inside the label";
  ASSERT_TRUE(text.LinkAt(*onLink));
  // Press and release each get a frame of their own at the same point, so the input sees a tap and
  // not one merged state.
  touch.FingerDown(0, *onLink);
  Frame();
  touch.FingerUp(0, *onLink);
  Frame();
  engine::UrlOpener::SetHandler(nullptr);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened.front(), *text.LinkAt(*onLink));
  EXPECT_EQ(opened.front().rfind("https://", 0), 0u);
}

TEST_F(PrivacyPolicyWindowTest, UpdateNotificationOkIsPressableExactlyWhileConfirmed) {
  ScopedLocale device("en_US.UTF-8");
  Boot(false);
  runtime.LoadSceneNow("Preload");
  auto& window = At<PrivacyPolicyUpdateNotificationWindow>(kUpdate);
  int oksPressed = 0;
  window.OnOKListener.Add([&oksPressed](Window*) { ++oksPressed; });
  window.Open(false);
  const std::string ok = kUpdate + "/Panel/OKButton";
  Frames(30);
  EXPECT_FALSE(IsInteractable(ok));
  Tap(kUpdate + "/Panel/ConfirmSwitch");
  EXPECT_TRUE(IsInteractable(ok));
  Tap(kUpdate + "/Panel/ConfirmSwitch");
  EXPECT_FALSE(IsInteractable(ok));
  Tap(kUpdate + "/Panel/ConfirmSwitch");
  Tap(ok);
  EXPECT_EQ(oksPressed, 1);
  EXPECT_TRUE(window.IsClose()) << "OK closes it";
  // OK only starts the close; the object goes inactive some frames later, within 60.
  EXPECT_TRUE(RunUntil([&] { return !window.Owner().ActiveSelf(); }, 60));
}

}  // namespace
