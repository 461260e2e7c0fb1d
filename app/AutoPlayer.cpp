#include "app/AutoPlayer.h"

#include <algorithm>

#include <fmt/format.h>

#include "app/SteeringPlan.h"
#include "app/StageScan.h"
#include "engine/core/Find.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "framework/scene/SceneManager.h"
#include "game/core/SerializeGameDef.h"
#include "game/gameplay/Friend.h"
#include "game/gameplay/Player.h"
#include "game/maingame/StageManager.h"
#include "game/maingame/StageStats.h"

namespace app {
namespace {
constexpr std::uint64_t kSwipeRetryFrames = 30;    // a swipe before the stage is ready is ignored
constexpr std::uint64_t kRestartDelayFrames = 90;  // the end display shows 0.5 s after the end
constexpr std::uint64_t kRestartGiveUpFrames = 600;
constexpr double kStageTimeLimit = 300.0;          // seconds; a stage that takes longer is stuck
constexpr float kSwipeStepPixels = 30.0f;
constexpr int kSwipeMoves = 4;

const engine::FrameTime& Clock() { return engine::Runtime::Current().Clock(); }

// Whether the component's scene is the main scene of the scene manager's configuration in use,
// with no scene change going on.
bool IsSceneInUse(const engine::Component& component) {
  const Orvane::SceneManager* manager = Orvane::SceneManager::Instance();
  if (!manager || Orvane::SceneManager::IsDoingSceneChange()) return false;
  const Orvane::SceneController* parent = manager->SearchActiveParentSceneController();
  return parent && parent->Owner().GetScene() == component.Owner().GetScene();
}

engine::Vec3 WorldPosition(const engine::Component& component) {
  return component.Owner().GetTransform().Position();
}

// The leader's live members, into `members` (a buffer kept from frame to frame).
void CollectLiveMembers(const Player& player, std::vector<Friend*>& members) {
  members.clear();
  for (const auto& entry : player.FriendList()) {
    if (!entry) continue;
    if (Friend* member = entry->GetComponent<Friend>()) members.push_back(member);
  }
}

// The squad as the steering plan sees it; `members` are the leader's live members.
SquadView ViewOf(const Player& player, const std::vector<Friend*>& members) {
  SquadView view;
  const engine::Vec3 leader = player.Owner().GetTransform().Position();
  view.leaderX = leader.x;
  view.frontZ = leader.z;
  view.shooting = player.GetState() == Player::State::ShootingRun;
  view.leftLimit = SerializeGameDef::LeftSlideLimit();
  view.rightLimit = SerializeGameDef::RightSlideLimit();
  if (view.shooting) {
    // The merged row stands across the leader at x = 1, -1, -3, ...: aim its middle.
    view.aimOffset = 2.0f - static_cast<float>(members.size());
  } else {
    for (Friend* member : members) view.frontZ = std::max(view.frontZ, WorldPosition(*member).z);
  }
  return view;
}

const char* StateName(Player::State state) {
  switch (state) {
    case Player::State::Idle: return "Idle";
    case Player::State::Run: return "Run";
    case Player::State::MergeReady: return "MergeReady";
    case Player::State::Merge: return "Merge";
    case Player::State::ShootingRun: return "ShootingRun";
    case Player::State::Goal: return "Goal";
    case Player::State::End: return "End";
    case Player::State::GameOver: return "GameOver";
  }
  return "unknown";
}

const char* PhaseName(int phase) {
  static const char* const names[] = {"answering the consent windows", "starting the run", "steering",
                                      "waiting to restart", "done"};
  return names[phase];
}

engine::SceneObject* RestartButton() {
  for (engine::Button* button : engine::FindObjectsOfType<engine::Button>()) {
    if (button->IsInteractable() && button->Owner().Name().find("Restart") != std::string::npos) {
      return &button->Owner();
    }
  }
  return nullptr;
}
}  // namespace

AutoPlayer::AutoPlayer(engine::TouchInput& input, engine::UiSystem& ui, int stages)
    : m_finger(input), m_consent(m_finger, ui), m_ui(ui), m_stages(stages) {}

void AutoPlayer::BeginFrame() {
  m_finger.BeginFrame();
  if (m_phase == Phase::Done) return;
  ++m_phaseFrame;
  Player* player = FindPlayer();
  if (player && player != m_player.Get() && m_phase != Phase::Ended) BeginStage(*player);
  switch (m_phase) {
    case Phase::Consent:
      m_consent.Step(Clock().frame);
      if (m_consent.IsStuck()) {
        GiveUp("the can-not-play window is shown: the locale's region has no consent form "
               "(LANG=en_US.UTF-8 gives the United States)");
      }
      break;
    case Phase::Starting:
      if (player) StepStarting(*player);
      break;
    case Phase::Steering:
      if (player) StepSteering(*player);
      break;
    case Phase::Ended:
      StepEnded(player);
      break;
    case Phase::Done:
      break;
  }
}

Player* AutoPlayer::FindPlayer() {
  // The leader lives as long as its stage; the scene is searched only while there is none.
  if (m_player && m_phase != Phase::Ended) return m_player.Get();
  Player* player = engine::FindObjectOfType<Player>();
  // A run launched in the main game scene has a leader before the consent is answered: it is
  // played only once the scene manager has made the main game the scene in use.
  if (player && m_phase == Phase::Consent && !IsSceneInUse(*player)) return nullptr;
  return player;
}

void AutoPlayer::BeginStage(Player& player) {
  m_player = engine::Ref<Player>(&player);
  m_stageStartFrame = Clock().frame;
  m_stageStartTime = Clock().time;
  m_phase = Phase::Starting;
  m_phaseFrame = 0;
  m_finger.Release();
}

void AutoPlayer::StepStarting(Player& player) {
  if (player.GetState() != Player::State::Idle) {
    m_stage.Collect();
    m_blocksAtStart = m_stage.BlockCount();
    m_trace.Begin();
    m_phase = Phase::Steering;
    m_phaseFrame = 0;
    return;
  }
  // A sideways swipe starts the run; before the stage is ready it is ignored, so try again.
  const std::uint64_t step = m_phaseFrame % kSwipeRetryFrames;
  const engine::Vec2 screen = m_finger.ScreenSize();
  if (step == 1) m_finger.Press({screen.x * 0.4f, screen.y * 0.65f});
  if (step >= 2 && step < 2 + kSwipeMoves) m_finger.MoveBy(kSwipeStepPixels);
}

void AutoPlayer::StepSteering(Player& player) {
  const Player::State state = player.GetState();
  if (state == Player::State::GameOver) return EndStage(player, StageStats::Current().goalReached);
  // Nothing below moves the squad before the steering reads it, so one look serves both.
  CollectLiveMembers(player, m_members);
  const std::vector<Friend*>& members = m_members;
  const SquadView view = ViewOf(player, members);
  m_trace.Step(player, SecondsInStage(), static_cast<int>(members.size()), view.frontZ);
  if (SecondsInStage() > kStageTimeLimit) {
    const engine::Vec3 at = WorldPosition(player);
    engine::Log::Warning("[AutoPlay] stage not finished after {0} s; giving up with the squad at x {1}, z {2} in state {3}",
                         kStageTimeLimit, at.x, at.z, StateName(state));
    EndStage(player, false, StageResult::StuckAt{at.x, at.z, StateName(state)});
    GiveUp(fmt::format("a stage was not finished after {0} s (the squad at x {1:.1f}, z {2:.1f} in state {3})",
                       kStageTimeLimit, at.x, at.z, StateName(state)));
    return;
  }
  if (state != Player::State::Run && state != Player::State::ShootingRun) return;
  const float dx = FingerPixelsTowards(view.leaderX, ChooseTargetX(view, m_stage.Things(m_things)));
  const float width = m_finger.ScreenSize().x;
  if (!m_finger.IsDown()) {
    m_finger.Press({width * 0.5f, m_finger.ScreenSize().y * 0.65f});
    return;
  }
  const float next = m_finger.HeldX() + dx;
  // Near the screen's edge the finger is lifted and put down again in the middle.
  if (next < width * 0.1f || next > width * 0.9f) return m_finger.Release();
  m_finger.MoveBy(dx);
}

void AutoPlayer::EndStage(Player& player, bool goalReached, std::optional<StageResult::StuckAt> stuck) {
  m_finger.Release();
  const StageStats& stats = StageStats::Current();
  StageResult result;
  if (StageManager* stages = StageManager::Instance(); stages && stages->StageDataInfo()) {
    result.stageId = stages->StageId();
  }
  result.frames = Clock().frame - m_stageStartFrame;
  result.simulatedSeconds = SecondsInStage();
  result.membersCollected = stats.membersCollected;
  result.merges = stats.merges;
  CollectLiveMembers(player, m_members);
  for (Friend* member : m_members) result.finalLevels.push_back(member->Level());
  result.totalPower = player.TotalPower();
  result.blocksBroken = stats.blocksBroken;
  result.blocksTotal = m_blocksAtStart;
  result.moneyCollected = stats.moneyCollected;
  result.gatesApplied = stats.gatesApplied;
  result.goalReached = goalReached;
  result.trace = m_trace.ToJson();
  result.stuck = std::move(stuck);
  engine::Log::Info("[AutoPlay] {0}", result.Summary());
  m_results.push_back(std::move(result));
  m_phase = Phase::Ended;
  m_phaseFrame = 0;
}

void AutoPlayer::StepEnded(Player* player) {
  if (static_cast<int>(m_results.size()) >= m_stages) {
    m_phase = Phase::Done;
    return;
  }
  if (m_phaseFrame < kRestartDelayFrames || m_finger.Busy()) return;
  if (player && player != m_player.Get()) return BeginStage(*player);  // the reload is done
  if (m_phaseFrame > kRestartGiveUpFrames) {
    engine::Log::Warning("[AutoPlay] no restart control to tap after the stage; stopping");
    GiveUp("there was no restart control to tap after a stage");
    return;
  }
  if (m_phaseFrame % kSwipeRetryFrames != 0) return;
  if (engine::SceneObject* restart = RestartButton()) {
    if (auto centre = m_ui.FindElementCenter(restart->Path())) m_finger.Tap(*centre);
  }
}

std::string AutoPlayer::Whereabouts() const {
  std::string where = PhaseName(static_cast<int>(m_phase));
  if (const Player* player = m_player.Get(); player && m_phase != Phase::Consent) {
    const engine::Vec3 at = WorldPosition(*player);
    where += fmt::format(", the squad at x {0:.1f}, z {1:.1f} in state {2}", at.x, at.z, StateName(player->GetState()));
  }
  return where;
}

void AutoPlayer::GiveUp(std::string reason) {
  m_stopReason = std::move(reason);
  m_phase = Phase::Done;
}

float AutoPlayer::SecondsInStage() const { return static_cast<float>(Clock().time - m_stageStartTime); }

}  // namespace app
