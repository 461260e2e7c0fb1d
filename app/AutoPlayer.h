#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/BotFinger.h"
#include "app/ConsentBot.h"
#include "app/StageScan.h"
#include "app/StageTrace.h"
#include "app/StageResult.h"
#include "engine/core/Ref.h"

class Friend;
class Player;

namespace engine {
class TouchInput;
class UiSystem;
}  // namespace engine

namespace app {

// The bot of --autoplay: answers the consent windows, starts the run with a swipe, steers the
// squad towards idle members and good gates and away from bad ones, and at the end of a stage
// records what happened and taps restart, until it has played the stages it was asked to.
// It only ever touches the screen; everything else it reads from the scene.
class AutoPlayer {
 public:
  AutoPlayer(engine::TouchInput& input, engine::UiSystem& ui, int stages);

  // Once per frame, before the input step (a frame-start pump).
  void BeginFrame();
  // Whether the bot has played every stage it was asked to, or cannot go on.
  bool IsDone() const { return m_phase == Phase::Done; }
  // Why the bot stopped before playing its stages; empty while it plays or when it played them all.
  const std::string& StopReason() const { return m_stopReason; }
  // One entry per stage played, in order.
  const std::vector<StageResult>& Results() const { return m_results; }
  // Where the bot is: its phase and, with a stage under way, the squad's place and state; for a
  // run that ends before the bot is done.
  std::string Whereabouts() const;

 private:
  enum class Phase { Consent, Starting, Steering, Ended, Done };

  // The stage's leader: the one being played, or a new one once the stage has been reloaded.
  Player* FindPlayer();
  void BeginStage(Player& player);
  void StepStarting(Player& player);
  void StepSteering(Player& player);
  // After a stage: taps restart once the end display is up, and takes on the reloaded stage.
  void StepEnded(Player* player);
  void EndStage(Player& player, bool goalReached, std::optional<StageResult::StuckAt> stuck = std::nullopt);
  float SecondsInStage() const;
  // Ends the bot's run early, for `reason`.
  void GiveUp(std::string reason);

  BotFinger m_finger;
  ConsentBot m_consent;
  engine::UiSystem& m_ui;
  int m_stages;
  Phase m_phase = Phase::Consent;
  engine::Ref<Player> m_player;
  std::uint64_t m_stageStartFrame = 0;
  double m_stageStartTime = 0.0;
  std::uint64_t m_phaseFrame = 0;   // frames spent in the current phase
  StageScan m_stage;
  // Buffers of the steering's per-frame look at the squad and the stage.
  std::vector<Friend*> m_members;
  std::vector<StageThing> m_things;
  StageTrace m_trace;
  int m_blocksAtStart = 0;
  std::vector<StageResult> m_results;
  std::string m_stopReason;
};

}  // namespace app
