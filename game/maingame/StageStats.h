#pragma once

// What happened in the stage being played, counted by the gameplay as it happens. The run report
// and the bot read it; nothing in the game's own flow depends on it. Reset when a stage is built.
struct StageStats {
  int membersCollected = 0;  // idle members that joined the squad
  int merges = 0;            // members absorbed by the merge
  int blocksBroken = 0;      // enemy and goal blocks broken by bullets
  int moneyCollected = 0;    // money picked up by members
  int gatesApplied = 0;      // level-up and fire-rate gate effects given to members
  bool goalReached = false;  // a member touched a goal block

  // The counters of the current stage.
  static StageStats& Current();
  // Starts counting a new stage from zero.
  static void Reset();
};
