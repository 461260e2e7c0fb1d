/*
 * Decides which x the squad's leader should head for, and how far a finger must move to take it
 * there. ChooseTargetX picks the nearest wanted thing, lets a close bad gate shift that choice,
 * and clamps the outcome to the limits; FingerPixelsTowards turns the remaining gap into pixels.
 * No state is kept between calls.
 */
#include "app/SteeringPlan.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace app {
namespace {
constexpr float kUnitsPerPixel = 0.03f;  // the leader's sideways step per finger pixel

// The window starts half a unit behind the front, so a thing being passed still counts. With the
// front at 10 and a distance of 24, z must lie between 9.5 and 34.
bool Ahead(const StageThing& thing, const SquadView& squad, float distance) {
  return thing.z > squad.frontZ - 0.5f && thing.z < squad.frontZ + distance;
}

bool Wanted(const StageThing& thing, const SquadView& squad) {
  if (squad.shooting) return thing.kind == StageThing::Kind::Block;
  return thing.kind == StageThing::Kind::IdleMember || thing.kind == StageThing::Kind::GoodGate;
}

std::optional<StageThing> Nearest(const SquadView& squad, const std::vector<StageThing>& things, float distance,
                                  bool (*accept)(const StageThing&, const SquadView&)) {
  std::optional<StageThing> best;
  for (const StageThing& thing : things) {
    if (!Ahead(thing, squad, distance) || !accept(thing, squad)) continue;
    // The strict comparison keeps the earlier thing in the list when two share a z.
    if (!best || thing.z < best->z) best = thing;
  }
  return best;
}

bool IsBadGate(const StageThing& thing, const SquadView& squad) {
  return !squad.shooting && thing.kind == StageThing::Kind::BadGate;
}

// A target x that keeps the aim point clear of the gate, on the side with more room.
float AroundGate(const StageThing& gate, const SquadView& squad, float wantedX) {
  const float margin = gate.halfWidth + 1.2f;
  // The gate is compared with the aim point, so the offset is added here and taken off again to
  // get a leader x.
  const float aim = wantedX + squad.aimOffset;
  if (std::fabs(aim - gate.x) >= margin) return wantedX;
  const float leftX = gate.x - margin - squad.aimOffset;
  const float rightX = gate.x + margin - squad.aimOffset;
  const bool leftFits = leftX >= squad.leftLimit;
  const bool rightFits = rightX <= squad.rightLimit;
  // When both sides fit, the one closer to wantedX wins, and a tie goes right. For a gate at 0
  // with half width 1, no offset and wantedX 0.5, the choices are -2.2 and 2.2, and 2.2 is taken.
  if (leftFits && (!rightFits || std::fabs(leftX - wantedX) < std::fabs(rightX - wantedX))) return leftX;
  return rightFits ? rightX : wantedX;
}
}  // namespace

float ChooseTargetX(const SquadView& squad, const std::vector<StageThing>& things, const SteeringTuning& tuning) {
  float target = squad.leaderX;
  if (std::optional<StageThing> wanted = Nearest(squad, things, tuning.lookAhead, &Wanted)) {
    target = wanted->x - squad.aimOffset;
  }
  if (std::optional<StageThing> bad = Nearest(squad, things, tuning.avoidAhead, &IsBadGate)) {
    target = AroundGate(*bad, squad, target);
  }
  return std::clamp(target, squad.leftLimit, squad.rightLimit);
}

float FingerPixelsTowards(float leaderX, float targetX, const SteeringTuning& tuning) {
  // With the default tuning a gap of 2 gives a step of 0.5, about 17 pixels; a gap of 4 would give
  // 1.0 but is held to 0.6, or 20 pixels.
  const float step = std::clamp((targetX - leaderX) * tuning.gain, -tuning.maxStep, tuning.maxStep);
  return step / kUnitsPerPixel;
}

}  // namespace app
