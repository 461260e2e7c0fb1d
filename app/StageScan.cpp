/*
 * Searches the scene once for members, gates and blocks, then hands out a filtered list of them on
 * each request. Collect has to run before Things, which is empty until then. Existence, member
 * state and fire rate are read afresh, while positions and widths stay as Collect found them.
 */
#include "app/StageScan.h"

#include <algorithm>

#include "engine/core/Find.h"
#include "engine/core/SceneObject.h"
#include "game/gameplay/Enemy.h"
#include "game/gameplay/FireRate.h"
#include "game/gameplay/Friend.h"
#include "game/gameplay/LevelupGate.h"

namespace app {
namespace {
engine::Vec3 At(const engine::Component& component) { return component.Owner().GetTransform().Position(); }

float HalfWidth(const engine::Component& component) {
  // The floor of 0.8 matters for small objects: a scale of 3 gives 1.5, but a scale of 1 gives
  // 0.8, not 0.5.
  return std::max(0.8f, component.Owner().GetTransform().LossyScale().x * 0.5f);
}

template <class T, class Watched>
void FindAll(std::vector<Watched>& into, StageThing::Kind kind, bool narrow) {
  into.clear();
  for (T* component : engine::FindObjectsOfType<T>()) {
    const engine::Vec3 at = At(*component);
    into.push_back({engine::Ref<T>(component), {kind, at.x, at.z, narrow ? 0.5f : HalfWidth(*component)}});
  }
}
}  // namespace

void StageScan::Collect() {
  FindAll<Friend>(m_members, StageThing::Kind::IdleMember, true);
  FindAll<LevelupGate>(m_levelGates, StageThing::Kind::GoodGate, false);
  FindAll<FireRate>(m_rateGates, StageThing::Kind::GoodGate, false);
  FindAll<Enemy>(m_blocks, StageThing::Kind::Block, false);
}

const std::vector<StageThing>& StageScan::Things(std::vector<StageThing>& things) const {
  things.clear();
  things.reserve(m_members.size() + m_levelGates.size() + m_rateGates.size() + m_blocks.size());
  for (const auto& member : m_members) {
    // The reference is tested first, as the object may be gone since Collect. A member that has
    // left Idle needs no more collecting.
    if (member.component && member.component->GetState() == Friend::State::Idle) things.push_back(member.thing);
  }
  for (const auto& gate : m_levelGates) {
    if (gate.component) things.push_back(gate.thing);
  }
  for (const auto& gate : m_rateGates) {
    if (!gate.component) continue;
    StageThing thing = gate.thing;
    // The rate's present sign replaces the kind stored by Collect, and 0 counts as good.
    thing.kind = gate.component->GetFireRate() >= 0 ? StageThing::Kind::GoodGate : StageThing::Kind::BadGate;
    things.push_back(thing);
  }
  for (const auto& block : m_blocks) {
    if (block.component) things.push_back(block.thing);
  }
  return things;
}

}  // namespace app
