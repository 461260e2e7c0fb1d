#pragma once

#include <vector>

namespace app {

// Something on the stage the steering bot cares about, in world units (x sideways, z forward).
struct StageThing {
  enum class Kind {
    IdleMember,   // collect: run into it
    GoodGate,     // a level-up gate or a fire-rate gate of 0 or more: pass through it
    BadGate,      // a fire-rate gate below 0: go round it
    Block,        // an enemy block: aim the shooters at it
  };
  Kind kind;
  float x = 0.0f;
  float z = 0.0f;
  float halfWidth = 1.0f;  // sideways half extent of what must be hit or missed
};

// Where the squad stands, for one decision.
struct SquadView {
  float leaderX = 0.0f;
  float frontZ = 0.0f;         // z of the squad's front member (the leader while shooting)
  float aimOffset = 0.0f;      // what to add to the leader's x to get the point that should meet a target
  bool shooting = false;       // the merged row runs and shoots: aim at blocks, not members
  float leftLimit = -3.5f;
  float rightLimit = 3.5f;
};

// How far ahead the bot looks and how hard it steers.
struct SteeringTuning {
  float lookAhead = 24.0f;     // world units in front of the squad
  float avoidAhead = 8.0f;     // bad gates this close are avoided before anything else
  float gain = 0.25f;          // share of the remaining sideways gap closed per physics step
  float maxStep = 0.6f;        // world units per physics step, at most
};

// The leader x the squad should steer towards: the nearest wanted thing ahead (members and good
// gates while running, blocks while shooting), moved off a bad gate that is close.
float ChooseTargetX(const SquadView& squad, const std::vector<StageThing>& things, const SteeringTuning& tuning = {});

// Sideways finger movement in pixels for this frame, positive to the right, that steers the leader
// from `leaderX` towards `targetX`. The game moves the leader 0.03 world units per pixel per step.
float FingerPixelsTowards(float leaderX, float targetX, const SteeringTuning& tuning = {});

}  // namespace app
