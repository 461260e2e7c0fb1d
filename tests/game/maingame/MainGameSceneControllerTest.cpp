/*
 * Plays the main game flow from a scene change to a reload and compares the controller's state
 * with the leader, camera, settings window, banner and interstitial. Once the build has ended in
 * Ready, a sideways swipe leads to Free and the settings button to Setting, while a restart passes
 * through ShowInterstitial if an ad is ready, then drops to None and reloads the scene with a
 * fresh controller. StartAds has to run before anything that touches the ads, since the adapter
 * and the services are null until then.
 */
#include <gmock/gmock.h>

#include <algorithm>

#include "MainGameFixture.h"
#include "engine/sdk/AdTypes.h"
#include "game/gameplay/MainCamera.h"
#include "game/gameplay/Player.h"
#include "game/maingame/StageManager.h"
#include "game/ui/SettingWindow.h"

namespace {

using SceneState = MainGameSceneController::SceneState;

// Has to equal the banner unit in the ad settings, because BannerVisible looks the banner up by
// this id.
constexpr const char* kBannerUnit = "banner-unit";

// The main game scene as its data would lay it out: the controller with its four references, the
// stage parent, the touch input (20 px swipe threshold), the camera, the squad leader with its
// first member, and the settings window kept inactive until opened.
constexpr const char* kScene = R"(
  {"name": "Controller", "components": [{"type": "MainGameSceneController", "fields": {
    "_ParentStage": {"ref": "Stage"},
    "_TouchAction": {"ref": "Input"},
    "_Player": {"ref": "Player"},
    "_MainCamera": {"ref": "Main Camera"}}}]},
  {"name": "Stage", "position": [0, 0, 10]},
  {"name": "Input", "components": [{"type": "TouchAction", "fields": {"swipeThreshold": 20}}]},
  {"name": "Main Camera", "position": [0, 10, -10], "components": [{"type": "MainCamera"}]},
  {"name": "Player", "components": [{"type": "Player", "fields": {"firstFriend": {"ref": "Player/Friend0"}}}],
   "children": [{"name": "Friend0", "components": [{"type": "Friend"}]}]},
  {"name": "SettingWindow", "active": false, "components": [{"type": "SettingWindow", "fields": {
    "_OpenTime": 0.1, "_CloseTime": 0.1}}]}
)";

class MainGameSceneControllerTest : public MainGameFixture {
 protected:
  // The stage table is loaded before the scene is entered, since the controller builds stage 0
  // from it. UseMainGameScene only registers the scene; each test decides when to change to it.
  MainGameSceneControllerTest() {
    LoadStageTable();
    UseMainGameScene(kScene);
  }

  // Counts the adapter's interstitial notifications; the controller replaces only the
  // hidden and failed listeners, so the displayed count is the game's view of ads shown.
  void CountDisplays() {
    // The adapter pointer is null until StartAds has run, so this call goes after it.
    ads->OnInterstitialDisplayed += [this] { ++displayed; };
  }

  Player* Leader() const { return Get<Player>("Player"); }
  MainCamera* Camera() const { return Get<MainCamera>("Main Camera"); }
  // The window starts inactive, so the search has to include inactive objects.
  SettingWindow* Settings() const { return engine::FindObjectOfType<SettingWindow>(true); }
  // False both when the client has no such banner and when the banner exists but is hidden.
  bool BannerVisible() {
    const auto banner = services->Ads().Banner(kBannerUnit);
    return banner && banner->visible;
  }

  // Runs frames while the settings window opens or closes (bounded).
  void RunWhileWindowChanges() {
    // 120 frames of 1/60 s are 2 s, well above the 0.1 s that the scene gives the window to open
    // or close.
    for (int i = 0; i < 120 && Settings()->IsDoingChange(); ++i) Frame();
    ASSERT_FALSE(Settings()->IsDoingChange());
  }

  // Runs frames until the shown interstitial has closed by itself and been reported (bounded).
  void RunUntilAdClosed() {
    // Each Settle runs one frame and the ad closes after 3, so 60 rounds leave plenty of room
    // while still ending a test whose ad never closes.
    for (int i = 0; i < 60 && services->Ads().IsInterstitialShowing(); ++i) Settle();
    ASSERT_FALSE(services->Ads().IsInterstitialShowing());
    Settle();  // the hidden notification comes back to the main thread
  }

  int displayed = 0;
};

}  // namespace

TEST_F(MainGameSceneControllerTest, BuildPlacesStageZeroAndEndsReadyWithTheWindowFound) {
  StartAds();
  StartMainGame();
  EXPECT_EQ(State(), SceneState::Ready);
  EXPECT_TRUE(Controller()->IsBuildComplete());
  ASSERT_TRUE(StageManager::HasInstance());
  StageManager* stages = StageManager::Instance();
  EXPECT_EQ(stages->Owner().GetScene(), runtime.ActiveScene())
      << "the stage manager lives in the main game scene";
  EXPECT_TRUE(stages->IsBuild());
  EXPECT_EQ(stages->StageId(), 0);
  ASSERT_NE(stages->MapObj(), nullptr);
  EXPECT_EQ(stages->MapObj()->Parent(), Find("Stage"));
  EXPECT_EQ(Leader()->GetState(), Player::State::Idle);
  // The ads are ready by now, but the banner has to wait for a run to start.
  EXPECT_FALSE(BannerVisible());
  EXPECT_FALSE(Settings()->Owner().ActiveSelf());
}

TEST_F(MainGameSceneControllerTest, SwipesDuringTheBuildAreIgnored) {
  StartAds();
  // StartMainGame would return only after the whole change, so the change is started alone and the
  // frames of the build are run below.
  ASSERT_TRUE(Orvane::SceneManager::ChangeScene("MainGame"));
  // A finger dragged well past the threshold every frame until the build has ended.
  float x = 500.0f;
  touch.FingerDown(0, {x, 900.0f});
  int draggedWhileBuilding = 0;
  for (int i = 0; i < 100; ++i) {
    const MainGameSceneController* controller = Controller();
    // The check comes before the next move on purpose: once the controller is Ready, one more 40
    // px step would be a real swipe and start the run.
    if (controller && controller->GetSceneState() != SceneState::None) break;
    if (controller) ++draggedWhileBuilding;
    x -= 40.0f;
    touch.FingerMove(0, {x, 900.0f});
    Frame();
  }
  ASSERT_GE(draggedWhileBuilding, 2) << "the controller existed in None for a few frames";
  EXPECT_EQ(State(), SceneState::Ready);
  // Lifted at the last x, so that the lift itself adds no sideways movement.
  touch.FingerUp(0, {x, 900.0f});
  Frames(3);
  EXPECT_EQ(State(), SceneState::Ready);
  EXPECT_EQ(Leader()->GetState(), Player::State::Idle);
  EXPECT_FALSE(ads->IsBannerShowing());
  // The loop above stops on the controller's state, not on the end of the scene change, so
  // whatever is left of the change is run out here.
  RunUntilChangeEnds();
}

TEST_F(MainGameSceneControllerTest, OnlyASidewaysSwipeStartsTheRun) {
  StartAds();
  StartMainGame();
  struct Touch {
    const char* what;
    float dx, dy;
  };
  // The cases share one scene and run in turn, so one that started the run would make the later
  // ones fail too. Each is a full press of down, move and lift.
  const Touch ignored[] = {{"a tap", 0, 0},
                           {"an upward drag", 0, -300},
                           {"a short sideways move", 15, 0},
                           {"a move of exactly the threshold", -20, 0}};
  for (const Touch& t : ignored) {
    Swipe(t.dx, t.dy);
    EXPECT_EQ(State(), SceneState::Ready) << t.what;
    EXPECT_EQ(Leader()->GetState(), Player::State::Idle) << t.what;
  }
  EXPECT_EQ(Camera()->GetState(), MainCamera::State::Idle);
  EXPECT_FALSE(BannerVisible());

  Swipe(60, 0);
  EXPECT_EQ(State(), SceneState::Free);
  EXPECT_EQ(Leader()->GetState(), Player::State::Run);
  EXPECT_EQ(Camera()->GetState(), MainCamera::State::PlayerChase);
  // The first check is the adapter's own view and the second is what the ad client really shows;
  // the two have to agree.
  EXPECT_TRUE(ads->IsBannerShowing());
  EXPECT_TRUE(BannerVisible());
}

TEST_F(MainGameSceneControllerTest, FreePlaySteersTheLeaderWithTheFingersSidewaysMovement) {
  StartAds();
  StartMainGame();
  // The touches are fed by hand because Swipe would lift the finger, and steering needs it to stay
  // down after the run has started.
  touch.FingerDown(0, {500.0f, 900.0f});
  Frame();
  touch.FingerMove(0, {440.0f, 900.0f});  // 60 px left: the run starts
  Frame();
  ASSERT_EQ(State(), SceneState::Free);
  // The reference moved to 440 when the swipe was recognised, so this frame counts as 10 px and
  // not as 70 from the down position.
  touch.FingerMove(0, {430.0f, 900.0f});  // 10 px further left this frame
  Frame();
  const float leftStep = Leader()->MoveDelta().x;
  touch.FingerMove(0, {450.0f, 900.0f});  // 20 px right
  Frame();
  const float rightStep = Leader()->MoveDelta().x;
  Frame();  // the finger rests
  EXPECT_NE(leftStep, 0.0f);
  EXPECT_NE(rightStep, 0.0f);
  EXPECT_TRUE((leftStep < 0.0f) != (rightStep < 0.0f)) << "opposite moves steer opposite ways";
  // 10 px one way and 20 px the other must give steps in the ratio 1 to -2, whatever factor turns
  // pixels into movement.
  EXPECT_NEAR(rightStep, -2.0f * leftStep, 1e-5f) << "twice the distance, twice the step";
  EXPECT_EQ(Leader()->MoveDelta().x, 0.0f) << "a finger that did not move does not steer";
}

TEST_F(MainGameSceneControllerTest, SettingsOpenOnlyInReadyAndClosingReturnsToReady) {
  StartAds();
  ASSERT_TRUE(Orvane::SceneManager::ChangeScene("MainGame"));
  // Stops as soon as the controller exists, which catches it in None with its build still under
  // way.
  for (int i = 0; i < 100 && !Controller(); ++i) Frame();
  ASSERT_NE(Controller(), nullptr);
  ASSERT_EQ(State(), SceneState::None);
  Controller()->OnSettingButton();
  EXPECT_EQ(State(), SceneState::None) << "not while building";
  EXPECT_FALSE(Settings()->Owner().ActiveSelf());
  RunUntilChangeEnds();

  ASSERT_EQ(State(), SceneState::Ready);
  Controller()->OnSettingButton();
  EXPECT_EQ(State(), SceneState::Setting);
  EXPECT_TRUE(Settings()->Owner().ActiveSelf()) << "opening activates the window";
  RunWhileWindowChanges();
  EXPECT_TRUE(Settings()->Owner().ActiveSelf());
  Swipe(-60);
  EXPECT_EQ(State(), SceneState::Setting) << "no run starts behind the window";
  EXPECT_EQ(Leader()->GetState(), Player::State::Idle);

  Settings()->Cancel();
  EXPECT_EQ(State(), SceneState::Setting) << "Ready only once the close has finished";
  RunWhileWindowChanges();
  EXPECT_EQ(State(), SceneState::Ready);
  EXPECT_FALSE(Settings()->Owner().ActiveSelf());

  // The run then starts with the next sideways swipe, and the button no longer opens anything.
  Swipe(-60);
  ASSERT_EQ(State(), SceneState::Free);
  Controller()->OnSettingButton();
  EXPECT_EQ(State(), SceneState::Free);
  EXPECT_FALSE(Settings()->Owner().ActiveSelf());
}

TEST_F(MainGameSceneControllerTest, RestartTwiceShowsOneInterstitialThenReloadsWhenItCloses) {
  StartAds();
  CountDisplays();
  StartMainGame();
  Swipe(60);
  ASSERT_EQ(State(), SceneState::Free);
  ASSERT_TRUE(ads->IsInterstitialReady());
  // The Ref turns false once its controller is destroyed, which a plain pointer could not show.
  // Controller() is no substitute, as it finds the new controller after the reload.
  engine::Ref<MainGameSceneController> first(Controller());

  first->OnRestart();
  // This call arrives in ShowInterstitial and must not ask for another ad; the display count of 1
  // below proves it.
  first->OnRestart();
  EXPECT_EQ(State(), SceneState::ShowInterstitial);
  first->OnSettingButton();
  EXPECT_EQ(State(), SceneState::ShowInterstitial) << "the settings button does nothing here";
  EXPECT_FALSE(Settings()->Owner().ActiveSelf());
  Settle();
  EXPECT_EQ(displayed, 1);
  EXPECT_TRUE(services->Ads().IsInterstitialShowing());
  EXPECT_FALSE(Orvane::SceneManager::IsDoingSceneChange()) << "the reload waits for the ad";

  RunUntilAdClosed();
  EXPECT_TRUE(Orvane::SceneManager::IsDoingSceneChange());
  // The change spans several frames, so the old controller is still alive here although it has
  // already dropped to None.
  ASSERT_TRUE(first);
  EXPECT_EQ(first->GetSceneState(), SceneState::None);
  RunUntilChangeEnds();
  EXPECT_EQ(displayed, 1);
  EXPECT_FALSE(first) << "the old controller went with its scene";
  ASSERT_NE(Controller(), nullptr);
  EXPECT_EQ(State(), SceneState::Ready) << "a fresh controller, built again";
  EXPECT_TRUE(StageManager::Instance()->IsBuild());
}

TEST_F(MainGameSceneControllerTest, NoInterstitialReadyReloadsAtOnce) {
  StartAds(InstantSettings(), false);  // never initialised: nothing is ever ready
  CountDisplays();
  StartMainGame();
  ASSERT_FALSE(ads->IsInterstitialReady());
  engine::Ref<MainGameSceneController> first(Controller());
  first->OnRestart();
  // No frame has run since OnRestart, so the reload was asked for inside that call.
  EXPECT_TRUE(Orvane::SceneManager::IsDoingSceneChange());
  EXPECT_EQ(first->GetSceneState(), SceneState::None);
  RunUntilChangeEnds();
  EXPECT_EQ(displayed, 0);
  EXPECT_FALSE(first);
  EXPECT_EQ(State(), SceneState::Ready);
}

TEST_F(MainGameSceneControllerTest, InterstitialThatFailsToDisplayMovesOnLikeAClosedOne) {
  engine::ServiceSettings settings = InstantSettings();
  // The single entry makes the first attempt to show an interstitial fail.
  settings.ads.interstitial.displayScript = {engine::AdOutcome{false, engine::AdErrorCode::DisplayFailed}};
  StartAds(settings);
  CountDisplays();
  StartMainGame();
  ASSERT_TRUE(ads->IsInterstitialReady());
  engine::Ref<MainGameSceneController> first(Controller());
  first->OnRestart();
  // The failure has not been reported when OnRestart returns, so the reload still has to wait for
  // the notice.
  EXPECT_FALSE(Orvane::SceneManager::IsDoingSceneChange());
  Settle();  // the failure comes back to the main thread
  EXPECT_TRUE(Orvane::SceneManager::IsDoingSceneChange());
  RunUntilChangeEnds();
  EXPECT_EQ(displayed, 0);
  EXPECT_EQ(State(), SceneState::Ready);
}

TEST_F(MainGameSceneControllerTest, LateAdNotificationsDoNothing) {
  StartAds();
  StartMainGame();
  Swipe(60);
  engine::Ref<MainGameSceneController> first(Controller());
  first->OnRestart();
  RunUntilAdClosed();
  ASSERT_EQ(first->GetSceneState(), SceneState::None);
  // A second close notice while the reload runs: no second reload is asked for.
  ads->OnInterstitialHidden.Invoke();
  // Either notice can trigger the reload, so both are tried against a controller that has already
  // left ShowInterstitial.
  ads->OnInterstitialFailedToDisplay.Invoke();
  EXPECT_EQ(first->GetSceneState(), SceneState::None);
  RunUntilChangeEnds();
  ASSERT_FALSE(first);

  // The adapter still holds the old controller's handler; the new controller never set its own.
  ASSERT_EQ(State(), SceneState::Ready);
  // The handlers called here were set by a controller that no longer exists, so they must neither
  // act for it nor disturb the new one.
  ads->OnInterstitialHidden.Invoke();
  ads->OnInterstitialFailedToDisplay.Invoke();
  Frame();
  EXPECT_FALSE(Orvane::SceneManager::IsDoingSceneChange());
  EXPECT_EQ(State(), SceneState::Ready);
}

TEST_F(MainGameSceneControllerTest, TheBannerIsAskedForAtEveryRunStart) {
  StartAds();
  StartMainGame();
  Swipe(60);
  ASSERT_TRUE(BannerVisible());
  Controller()->ToNextStage();
  RunUntilChangeEnds();
  // The adapter lives under the resident object and not in the main game scene, so the banner
  // outlasts the change to the next stage.
  EXPECT_TRUE(BannerVisible()) << "nothing in the main game hides it";

  ads->SetBannerShowing(false);  // hidden by someone else between runs
  ASSERT_EQ(State(), SceneState::Ready);
  Swipe(-60);
  ASSERT_EQ(State(), SceneState::Free);
  EXPECT_TRUE(ads->IsBannerShowing());
  EXPECT_TRUE(BannerVisible());
}

TEST_F(MainGameSceneControllerTest, AStageThatCannotBeBuiltStillEndsReadyWithoutAMap) {
  StartAds();
  // Emptied after the constructor has loaded it, so the table exists but has no entry for stage 0
  // when the build looks for one.
  GameDataUtility::GetStageData()->GetDataList().clear();
  engine::LogRecorder log;
  StartMainGame();
  EXPECT_EQ(State(), SceneState::Ready);
  EXPECT_FALSE(StageManager::Instance()->IsBuild());
  EXPECT_EQ(StageManager::Instance()->MapObj(), nullptr);
  EXPECT_TRUE(Find("Stage")->Children().empty());
  // Contains compares whole messages, so the text has to match to the letter. It says that a build
  // was tried with a stage id that does not exist.
  EXPECT_THAT(log.Texts(engine::LogLevel::Warning),
              ::testing::Contains("[StageManager] 存在しないステージIDで構築しようとしています。StageId:0"));
}

TEST_F(MainGameSceneControllerTest, RestartWhileAnotherChangeRunsLeavesTheControllerInNone) {
  // With the adapter not initialised no interstitial is ready, so OnRestart goes straight to its
  // reload request.
  StartAds(InstantSettings(), false);
  StartMainGame();
  engine::Ref<MainGameSceneController> first(Controller());
  Swipe(60);
  ASSERT_EQ(first->GetSceneState(), SceneState::Free);
  // Created after the first load, so the scene-added line logged during StartMainGame is not in
  // the count below.
  engine::LogRecorder log;
  ASSERT_TRUE(Orvane::SceneManager::ReloadScene());  // someone else's reload is under way
  first->OnRestart();
  EXPECT_EQ(first->GetSceneState(), SceneState::None) << "the refused reload is not retried";
  RunUntilChangeEnds();
  const std::vector<std::string> info = log.Texts(engine::LogLevel::Info);
  EXPECT_EQ(std::count(info.begin(), info.end(), "[SceneManager] MainGame シーン追加"), 1)
      << "one reload only";
  EXPECT_FALSE(first);
  // The reload that was already running still brings in a new controller, so the game does not
  // stay stuck in the old one's None.
  EXPECT_EQ(State(), SceneState::Ready);
}
