/*
 * Backs handles with slot and generation pairs: an Object acquires one when built, MarkDead may
 * retire it early, and the destructor gives the slot back.
 */
#include "engine/core/Object.h"

namespace engine {

LiveId Liveness::Acquire() {
  SlotTable& t = Table();
  std::uint32_t slot;
  if (!t.freeSlots.empty()) {
    slot = t.freeSlots.back();
    t.freeSlots.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(t.generations.size());
    t.generations.push_back(1);
  }
  return LiveId{slot, t.generations[slot]};
}

void Liveness::Kill(LiveId id) {
  SlotTable& t = Table();
  if (id.slot == 0 || id.slot >= t.generations.size() || t.generations[id.slot] != id.generation) {
    return;
  }
  t.generations[id.slot]++;
}

void Liveness::Release(LiveId id) {
  SlotTable& t = Table();
  if (id.slot == 0 || id.slot >= t.generations.size()) {
    return;
  }
  // Still equal if MarkDead never ran; killing first keeps old handles dead once the slot is
  // reused: {3, 1} dies, the next Acquire of slot 3 gives {3, 2}.
  if (t.generations[id.slot] == id.generation) {
    Kill(id);
  }
  t.freeSlots.push_back(id.slot);
}

Object::Object() : m_liveId(Liveness::Acquire()) {}

Object::~Object() { Liveness::Release(m_liveId); }

void Object::MarkDead() {
  if (!m_dead) {
    m_dead = true;
    Liveness::Kill(m_liveId);
  }
}

}  // namespace engine
