// Whole stages through the app, headless: the real "MainGame" scene with a purpose-built map in
// front of the packaged one (a content override folder), played by the bot from the first swipe.
// Consent is already stored, so the preload goes straight on. Each test watches the scene frame
// by frame and checks what a player would see.
#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/AppHost.h"
#include "engine/input/TouchInput.h"
#include "app/AutoPlayer.h"
#include "engine/core/Find.h"
#include "engine/core/Runtime.h"
#include "engine/platform/MainThreadDispatcher.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/WorldText.h"
#include "engine/sdk/DesktopServices.h"
#include "engine/sdk/ServiceSettings.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/sound/SoundManager.h"
#include "game/data/GameDataUtility.h"
#include "game/gameplay/FireRate.h"
#include "game/gameplay/Player.h"

using ::testing::ElementsAre;

namespace {

namespace fs = std::filesystem;
// The step handed to each frame. It is also the finest time the per-frame watches can tell apart,
// which is why the end display check allows one step of error.
constexpr double kFrame = 1.0 / 60.0;

// Each test launches the app with `Launch`, then drives it with `RunUntil`, which advances frames
// while a watch samples the scene. The saved data and service settings are prepared in the
// constructor because the app is only built inside `Launch`. A test may launch several times;
// changes it makes to `options` carry over, except for the stage count and content folders, which
// each launch sets anew.
class StageScenarioTest : public ::testing::Test {
 protected:
  StageScenarioTest() {
    // The dispatcher is shared by the whole process, so work still queued from an earlier test is
    // emptied out here and not during this test's frames.
    engine::MainThreadDispatcher::Shared().Drain();
    // The test's name is part of the folder name, so different tests run side by side in separate
    // processes do not share saved data.
    dataDir = fs::temp_directory_path() /
              ("squadsurge-stage-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // A run that was cut short may have left its save behind, and this start must not read it.
    fs::remove_all(dataDir);
    options.headless = true;
    options.quiet = true;
    // The seed is fixed so that the tests which play a stage twice can demand equal results.
    options.seed = 7;
    options.autoplay = true;
    options.persistentDir = dataDir.string();
    // The packaged services, answering without delays, and never with an interstitial.
    engine::ServiceSettings settings = engine::ServiceSettings::Shared();
    settings.ads.initializeDelaySeconds = 0.0;
    settings.ads.interstitial.loadLatencySeconds = 0.0;
    // A fill rate of zero keeps an interstitial from becoming ready, which the restart test relies
    // on.
    settings.ads.interstitial.fillRate = 0.0;
    settings.ads.banner.loadLatencySeconds = 0.0;
    settings.analytics.dependencyCheckDelaySeconds = 0.0;
    settings.analytics.instanceIdDelaySeconds = 0.0;
    settings.attribution.promptDelaySeconds = 0.0;
    // `settings` is an edited copy, so nothing above takes effect until it is put back as the
    // shared one, and that has to happen before a host is built.
    engine::ServiceSettings::SetShared(settings);
    StoreConsent();
  }

  // The app goes first, before the game data instances, the shared settings and the folder it was
  // started with.
  ~StageScenarioTest() override {
    host.reset();
    GameDataUtility::ReleaseInstances();
    engine::ServiceSettings::ResetShared();
    std::error_code ignored;
    // The overload with an error code does not throw on a failed removal; an exception leaving the
    // destructor would end the whole test process.
    fs::remove_all(dataDir, ignored);
  }

  // Consent to the current policy, from the United States: the preload shows no window.
  void StoreConsent() {
    // An output stream does not create folders, and both the constructor and the replaying tests
    // remove the whole data folder.
    fs::create_directories(dataDir / "Save");
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before a following `Launch` reads it.
    std::ofstream(dataDir / "Save" / "user_data.json") << nlohmann::json{
        {"consentPrivacyPolicyVersion", 1}, {"isTrackingEnable", true}, {"isDoNotSellMyInformation", false},
        {"isSoundEnable", true},           {"isVibrationEnable", true}, {"country", "US"}}.dump(4);
  }

  // Starts the app with the map of tests/data/stagescenario/<map> (none: the packaged stage).
  void Launch(const std::string& map, int stages = 1) {
    // On a second launch the old app and the game data instances are dropped before the new host
    // exists, so the new start does not inherit the previous run's data in memory.
    if (host) {
      host.reset();
      GameDataUtility::ReleaseInstances();
    }
    options.stages = stages;
    // Cleared even when no map is given; otherwise an earlier launch's folder would still stand in
    // front of the packaged stage.
    options.contentDirs.clear();
    if (!map.empty()) options.contentDirs = {std::string(SQUADSURGE_SOURCE_DIR) + "/tests/data/stagescenario/" + map};
    host = std::make_unique<app::AppHost>(options, app::AppHost::Mode::Headless);
    ASSERT_TRUE(host->Boot());
  }

  // Frames until `done` holds or `seconds` of game time have passed; `watch` sees every frame.
  bool RunUntil(const std::function<bool()>& done, double seconds, const std::function<void()>& watch = {}) {
    // The deadline counts from the current clock, so consecutive calls each get their full time.
    // Time is read from the app's clock and not from the wall, so a slow machine does not shorten
    // it.
    const double end = host->Runtime().Clock().time + seconds;
    while (host->Runtime().Clock().time < end) {
      host->Frame(kFrame);
      // The watch runs before `done` is asked, so `done` can test a value the watch has just set,
      // and the frame that ends the wait is sampled too. A condition that already holds on entry
      // still costs one frame.
      if (watch) watch();
      if (done()) return true;
    }
    // Running out of time is not a failure here. Tests that only want time to pass give a
    // condition that is always false and ignore this result.
    return false;
  }

  bool BotDone() const { return host->Bot()->IsDone(); }
  // The reference leads into the current host's bot, so results to be compared across another
  // `Launch` must be copied first.
  const std::vector<app::StageResult>& Results() const { return host->Bot()->Results(); }

  // Looked up afresh on each call, because a scene reload replaces the leader. It is null while no
  // scene with a player is loaded.
  static Player* Leader() { return engine::FindObjectOfType<Player>(); }

  // The screen-space power text's number while it is shown.
  static std::optional<std::string> ShownPowerText() {
    // The watches start with the first frame, before the main scene is loaded, so a missing canvas
    // is an ordinary case and gives no value.
    engine::SceneObject* canvas = engine::FindObject("UICanvas");
    engine::SceneObject* text = canvas ? canvas->FindChild("PowerText") : nullptr;
    if (!text || !text->ActiveInHierarchy()) return std::nullopt;
    return text->GetComponent<engine::Text>()->ShownText();
  }

  static bool EndDisplayShown() {
    engine::SceneObject* canvas = engine::FindObject("UICanvas");
    engine::SceneObject* display = canvas ? canvas->FindChild("GameOver") : nullptr;
    return display && display->ActiveInHierarchy();
  }

  // Appends `value` unless it repeats the last entry.
  template <class T>
  static void Record(std::vector<T>& seen, const T& value) {
    // Turns per-frame samples into a list of changes: 48, 48, 60, 60, 48 becomes 48, 60, 48. Only
    // neighbouring repeats are dropped, so a return to an earlier value stays visible.
    if (seen.empty() || seen.back() != value) seen.push_back(value);
  }

  fs::path dataDir;
  app::Options options;
  // Null until `Launch` is called, and replaced by each later launch.
  std::unique_ptr<app::AppHost> host;
};

TEST_F(StageScenarioTest, FourLevelOneMembersMergeIntoOneLevelThreeCountingUpAsTheyMerge) {
  Launch("merge");
  std::vector<std::string> shown;
  ASSERT_TRUE(RunUntil([&] { return BotDone(); }, 120.0, [&] {
    if (auto text = ShownPowerText()) Record(shown, *text);
  }));
  ASSERT_EQ(Results().size(), 1u);
  const app::StageResult& stage = Results()[0];
  EXPECT_EQ(stage.membersCollected, 3);
  // The leader and three collected members make four of level one. Two merges give two of level
  // two, and a third merge gives the single level three.
  EXPECT_EQ(stage.merges, 3);
  EXPECT_THAT(stage.finalLevels, ElementsAre(3));
  EXPECT_EQ(stage.totalPower, 83);
  EXPECT_TRUE(stage.goalReached);
  // The totals of the merge, in order, with the count-ups' steps in between.
  std::vector<std::string> totals;
  // The text also shows the steps of the count-up, so only the four totals are kept. They rise by
  // 12, 12 and 11, one rise for each of the three merges.
  for (const std::string& text : shown) {
    if (text == "48" || text == "60" || text == "72" || text == "83") totals.push_back(text);
  }
  EXPECT_THAT(totals, ElementsAre("48", "60", "72", "83")) << ::testing::PrintToString(shown);
}

TEST_F(StageScenarioTest, ALevelUpGateLevelsAMemberOnce) {
  Launch("levelup");
  ASSERT_TRUE(RunUntil([&] { return BotDone(); }, 120.0));
  ASSERT_EQ(Results().size(), 1u);
  // One member at level two and one gate counted: a gate that acted again on the same member would
  // show up here.
  EXPECT_THAT(Results()[0].finalLevels, ElementsAre(2));
  EXPECT_EQ(Results()[0].gatesApplied, 1);
}

TEST_F(StageScenarioTest, AFireRateGateAtMinusTwoHitByTwoBulletsShowsPlusZeroInThePlusColour) {
  Launch("firerate");
  std::vector<std::string> texts;
  std::vector<engine::Color> colours;
  ASSERT_TRUE(RunUntil([&] { return BotDone(); }, 120.0, [&] {
    FireRate* rate = engine::FindObjectOfType<FireRate>();
    if (!rate) return;
    engine::SceneObject* label = rate->Owner().FindChild("RateText");
    ASSERT_NE(label, nullptr);
    const std::string& text = label->GetComponent<engine::WorldText>()->Text();
    // Recording starts only once the label reads -2, so whatever text the scene holds before that
    // does not become the first entry.
    if (texts.empty() && text != "-2") return;  // the gate's own start has not run yet
    const std::size_t before = texts.size();
    Record(texts, text);
    // The colour is read only in the frame that added a new text, so `colours[i]` belongs to
    // `texts[i]`.
    if (texts.size() != before) {
      colours.push_back(rate->Owner().GetComponent<engine::MeshRenderer>()->GetMaterial().GetColor("_Color2"));
    }
  }));
  // Three entries are the minimum for the checks below; further hits may add more without failing
  // the test.
  ASSERT_GE(texts.size(), 3u) << ::testing::PrintToString(texts);
  EXPECT_EQ(texts[0], "-2");
  EXPECT_EQ(texts[1], "-1");
  EXPECT_EQ(texts[2], "+0");
  EXPECT_EQ(colours[0], engine::Color(1, 0, 0, 1)) << "minus colour while below zero";
  EXPECT_EQ(colours[1], engine::Color(1, 0, 0, 1));
  EXPECT_EQ(colours[2], engine::Color(0, 1, 0, 1)) << "plus colour from +0 on";
}

TEST_F(StageScenarioTest, TouchingABlockKnocksTheLeaderThreeBackAndRunningResumes) {
  Launch("knockback");
  std::vector<Player::State> states;
  std::optional<float> lastRunZ;   // the leader's z at the end of the last frame before the knock
  std::optional<float> knockedAt;  // ... and that of the frame it ended in the knock-back
  float lowest = 0.0f;             // the lowest z of the jump
  bool resumed = false;
  ASSERT_TRUE(RunUntil(
      [&] { return resumed; }, 120.0, [&] {
        Player* leader = Leader();
        if (!leader) return;
        const Player::State state = leader->GetState();
        const float z = leader->Owner().GetTransform().Position().z;
        // Overwritten on every running frame until the knock, so it ends up holding the last
        // position before the jump.
        if (!knockedAt && state == Player::State::ShootingRun) lastRunZ = z;
        // Idle counts as the knock only after a running frame has been seen, because the leader is
        // also idle before the first swipe. `lowest` is seeded here, since its initial zero would
        // win the minimum whenever z is positive.
        if (!knockedAt && lastRunZ && state == Player::State::Idle) knockedAt = lowest = z;
        if (knockedAt) lowest = std::min(lowest, z);
        if (knockedAt && state == Player::State::ShootingRun) resumed = true;
        Record(states, state);
      }));
  ASSERT_GE(states.size(), 3u);
  // Only the last three states are compared, as those before the shooting run are not this test's
  // concern. The wait ends on the very frame that running resumes, so that state is the last
  // entry.
  EXPECT_THAT(std::vector<Player::State>(states.end() - 3, states.end()),
              ElementsAre(Player::State::ShootingRun, Player::State::Idle, Player::State::ShootingRun));
  // The jump began within the frame after the last running one: at most two steps further on.
  EXPECT_GE(lowest, *lastRunZ - 3.0f - 1e-3f);
  // With a last running z of 20, the lowest point must lie between 16.999 and 17.341: three back,
  // plus up to two steps of 0.17, with a small rounding margin on both sides.
  EXPECT_LE(lowest, *lastRunZ - 3.0f + 2 * 0.17f + 1e-3f);
}

TEST_F(StageScenarioTest, TheGoalEndsTheStageAndTheEndDisplayFollowsHalfASecondLater) {
  Launch("levelup");
  std::optional<double> endedAt;
  std::optional<double> shownAt;
  // The wait ends on the display alone, so the end of the run has to be asserted separately before
  // its time is read.
  ASSERT_TRUE(RunUntil([&] { return shownAt.has_value(); }, 120.0, [&] {
    const double now = host->Runtime().Clock().time;
    Player* leader = Leader();
    if (!endedAt && leader && leader->GetState() == Player::State::GameOver) endedAt = now;
    if (!shownAt && EndDisplayShown()) shownAt = now;
  }));
  ASSERT_TRUE(endedAt.has_value());
  // Both moments are seen only at frame ends, so the gap may be off by one frame: about 0.483 to
  // 0.517 seconds passes.
  EXPECT_NEAR(*shownAt - *endedAt, 0.5, kFrame + 1e-6);
}

TEST_F(StageScenarioTest, RestartWithNoInterstitialReadyReloadsTheSceneWithFreshObjects) {
  Launch("levelup", 2);
  ASSERT_TRUE(RunUntil([&] { return Results().size() == 1; }, 120.0));
  // These references turn false when their object is destroyed, where raw pointers would be left
  // dangling after the reload.
  const engine::Ref<Player> firstLeader(Leader());
  const engine::Ref<engine::SceneObject> firstGate(engine::FindObject("LevelUp"));
  // Both must be live now, or their being false later would prove nothing about the reload.
  ASSERT_TRUE(firstLeader);
  ASSERT_TRUE(firstGate);
  bool interstitialShown = false;
  ASSERT_TRUE(RunUntil([&] { return BotDone(); }, 120.0,
                       [&] { interstitialShown = interstitialShown || host->Services().Ads().IsInterstitialShowing(); }));
  EXPECT_FALSE(interstitialShown);
  EXPECT_FALSE(firstLeader) << "the reload destroyed the first stage's leader";
  EXPECT_FALSE(firstGate);
  ASSERT_NE(Leader(), nullptr);
  ASSERT_EQ(Results().size(), 2u);
  // A level carried over from the first stage would put the member above two after the gate.
  EXPECT_THAT(Results()[1].finalLevels, ElementsAre(2)) << "the new stage starts from scratch";
}

TEST_F(StageScenarioTest, TheBotPlaysThePackagedStageToTheGoalTwiceTheSameWayEveryRun) {
  Launch("", 2);
  ASSERT_TRUE(RunUntil([&] { return BotDone(); }, 400.0));
  // A copy, because the second `Launch` destroys the bot that holds these results.
  const std::vector<app::StageResult> first = Results();
  ASSERT_EQ(first.size(), 2u);
  for (const app::StageResult& stage : first) {
    EXPECT_TRUE(stage.goalReached) << stage.Summary();
    EXPECT_GE(stage.membersCollected, 5) << stage.Summary();
  }

  // Whatever the first run saved is removed, so both runs begin from the same consent file and the
  // same seed.
  fs::remove_all(dataDir);
  StoreConsent();
  Launch("", 2);
  ASSERT_TRUE(RunUntil([&] { return BotDone(); }, 400.0));
  ASSERT_EQ(Results().size(), 2u);
  // Stage by stage, the second run is compared with the first, trace included. The two stages
  // within one run are not compared with each other.
  for (std::size_t i = 0; i < 2; ++i) EXPECT_EQ(Results()[i].ToJson(), first[i].ToJson()) << "stage " << i;
}

// Headless, the screen is the 1080 x 1920 the game's pixel values are authored for; on any other
// size they scale, so the bot's fingers play the same stage.
TEST_F(StageScenarioTest, TheBotPlaysTheSameStageOnTheReferenceScreenAndAHalfSizeOne) {
  Launch("");
  EXPECT_EQ(host->Touch().ScreenSize(), engine::Vec2(1080.0f, 1920.0f));
  ASSERT_TRUE(RunUntil([&] { return BotDone(); }, 200.0));
  ASSERT_EQ(Results().size(), 1u);
  // The trace's sampled positions come from fingers scaled between screen sizes, so they may differ
  // in the last float bits; everything the stage counts must be the same.
  auto outcome = [](const app::StageResult& result) {
    nlohmann::json json = result.ToJson();
    json.erase("trace");
    return json;
  };
  // Kept as its own JSON value, so it outlives the host that is replaced below.
  const nlohmann::json reference = outcome(Results()[0]);
  EXPECT_TRUE(Results()[0].goalReached) << Results()[0].Summary();

  fs::remove_all(dataDir);
  StoreConsent();
  // Exactly half of 1080 x 1920 in both directions, so the aspect ratio stays the same and only
  // the scale changes. It must be set before `Launch`, which passes the options to the new host.
  options.window = app::PixelSize{540, 960};
  Launch("");
  EXPECT_EQ(host->Touch().ScreenSize(), engine::Vec2(540.0f, 960.0f));
  ASSERT_TRUE(RunUntil([&] { return BotDone(); }, 200.0));
  ASSERT_EQ(Results().size(), 1u);
  EXPECT_EQ(outcome(Results()[0]), reference);
}

}  // namespace

namespace {

// The praise words on screen: active copies under the resident praise canvas, by picture.
std::vector<std::string> ShownPraiseWords() {
  std::vector<std::string> words;
  engine::SceneObject* canvas = engine::FindObject("PraiseWord");
  if (!canvas) return words;
  // Inactive children and those without an image are skipped, so an empty list means that no word
  // is visible.
  for (const auto& child : canvas->Children()) {
    const auto* image = child->GetComponent<engine::Image>();
    if (child->ActiveInHierarchy() && image) words.push_back(image->sprite);
  }
  return words;
}

// The main game's music as the sound manager holds it, or null.
std::shared_ptr<Orvane::SoundBGM> MainMusic() {
  Orvane::SoundManager* sound = Orvane::SoundManager::Instance();
  if (!sound) return nullptr;
  for (const auto& bgm : sound->BgmList()) {
    if (bgm->MusicName() == "bgm_main") return bgm;
  }
  return nullptr;
}

}  // namespace

TEST_F(StageScenarioTest, TheMainGameLoopsItsShippedMusicAndTheSoundSwitchSilencesIt) {
  for (const bool soundOn : {true, false}) {
    SCOPED_TRACE(soundOn ? "sound on" : "sound off");
    // Each pass starts from a fresh save, so nothing the first pass stored reaches the second.
    fs::remove_all(dataDir);
    StoreConsent();
    if (!soundOn) {
      // `StoreConsent` writes the sound as on, so the file is patched afterwards. The reading
      // stream is closed at the end of this statement, before the file is opened again for
      // writing.
      nlohmann::json data = nlohmann::json::parse(std::ifstream(dataDir / "Save" / "user_data.json"));
      data["isSoundEnable"] = false;
      std::ofstream(dataDir / "Save" / "user_data.json") << data.dump(4);
    }
    Launch("levelup");
    ASSERT_TRUE(RunUntil([] { return Leader() && Leader()->GetState() == Player::State::Run; }, 30.0));
    RunUntil([] { return false; }, 1.5);  // past the fade-in
    const std::shared_ptr<Orvane::SoundBGM> music = MainMusic();
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->IsBuild()) << "the shipped file loads by the name and extension asked for";
    // Expected in both passes: with the sound off the music still plays, and only its volume is
    // zero.
    EXPECT_TRUE(music->IsStatePlay());
    EXPECT_TRUE(Orvane::SoundManager::IsPlayBGM("bgm_main"));
    ASSERT_NE(music->Source(), nullptr);
    EXPECT_TRUE(music->Source()->IsPlaying());
    if (soundOn) {
      EXPECT_GT(music->Source()->Volume(), 0.0f);
    } else {
      EXPECT_EQ(music->Source()->Volume(), 0.0f);
    }
  }
}

TEST_F(StageScenarioTest, ABigMergeIsPraisedOnceWhenItEndsAndASmallStageNever) {
  Launch("merge");
  std::vector<std::string> seen;
  std::optional<Player::State> stateWhenShown;
  ASSERT_TRUE(RunUntil([&] { return BotDone(); }, 120.0, [&] {
    for (const std::string& word : ShownPraiseWords()) {
      // Only the first sighting is kept, as the state at that moment tells whether the word waited
      // for the merge to end.
      if (!stateWhenShown && Leader()) stateWhenShown = Leader()->GetState();
      Record(seen, word);
    }
  }));
  ASSERT_EQ(Results().size(), 1u);
  ASSERT_EQ(Results()[0].merges, 3);
  EXPECT_THAT(seen, ElementsAre("UI/PraiseWord/good.png"));
  EXPECT_EQ(stateWhenShown, Player::State::ShootingRun) << "after the merge, not during it";

  Launch("levelup");  // no merge worth a word
  seen.clear();
  ASSERT_TRUE(RunUntil([&] { return BotDone(); }, 120.0, [&] {
    for (const std::string& word : ShownPraiseWords()) Record(seen, word);
  }));
  EXPECT_TRUE(seen.empty()) << ::testing::PrintToString(seen);
}

TEST_F(StageScenarioTest, TheEndDisplayCountsUpToTheStagesPowerBlocksAndMoney) {
  Launch("");
  // Gives -1 for a missing row, so that it cannot be mistaken for a count of zero.
  auto value = [](const char* row) {
    engine::SceneObject* canvas = engine::FindObject("UICanvas");
    engine::SceneObject* text = canvas ? canvas->FindChild(std::string("GameOver/Result/") + row + "/Value") : nullptr;
    return text ? std::stoi(text->GetComponent<engine::Text>()->text) : -1;
  };
  std::vector<int> money;
  ASSERT_TRUE(RunUntil([&] { return EndDisplayShown(); }, 200.0));
  // The first sample is taken in the frame the display appears, before the longer watch, so the
  // start of the count is not lost.
  Record(money, value("MoneyRow"));
  RunUntil([] { return false; }, 2.0, [&] {
    if (EndDisplayShown()) Record(money, value("MoneyRow"));
  });
  ASSERT_TRUE(EndDisplayShown());
  ASSERT_EQ(Results().size(), 1u);
  const app::StageResult& stage = Results()[0];
  EXPECT_GT(stage.moneyCollected, 0) << "the run picks up money";
  EXPECT_EQ(value("PowerRow"), stage.totalPower);
  EXPECT_EQ(value("BlocksRow"), stage.blocksBroken);
  EXPECT_EQ(value("MoneyRow"), stage.moneyCollected);
  // A jump from the starting value straight to the total would leave only two entries, as repeats
  // are not recorded.
  ASSERT_GE(money.size(), 3u) << "it counts up rather than jumping";
  EXPECT_TRUE(std::is_sorted(money.begin(), money.end()));
}

TEST_F(StageScenarioTest, TheSettingsButtonIsOfferedBeforeTheRunAndFadesAwayWhileItWouldDoNothing) {
  Launch("levelup");
  auto group = [] {
    engine::SceneObject* canvas = engine::FindObject("UICanvas");
    engine::SceneObject* button = canvas ? canvas->FindChild("SettingButton") : nullptr;
    return button ? button->GetComponent<engine::CanvasGroup>() : nullptr;
  };
  // Waiting for both here lets the watch below use the group without a null check.
  ASSERT_TRUE(RunUntil([&] { return group() && Leader(); }, 10.0));
  // The bot swipes soon after the scene is ready, while the button is still fading in.
  std::optional<float> alphaBeforeRun;
  ASSERT_TRUE(RunUntil([] { return Leader() && Leader()->GetState() == Player::State::Run; }, 30.0, [&] {
    // Overwritten on each idle frame, so the value kept is the last one before the run. It may be
    // anywhere in the fade-in, hence the check only for more than zero.
    if (Leader() && Leader()->GetState() == Player::State::Idle && group()->interactable) alphaBeforeRun = group()->alpha;
  }));
  ASSERT_TRUE(alphaBeforeRun.has_value()) << "offered while waiting for the first swipe";
  EXPECT_GT(*alphaBeforeRun, 0.0f);
  RunUntil([] { return false; }, 0.5);
  // Being invisible does not by itself show that the button has stopped taking touches, so both
  // flags are checked along with the alpha.
  EXPECT_FALSE(group()->interactable);
  EXPECT_FALSE(group()->blocksRaycasts);
  EXPECT_EQ(group()->alpha, 0.0f);
}
