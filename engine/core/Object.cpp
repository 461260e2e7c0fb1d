#include "engine/core/Object.h"

#include <vector>

namespace engine {
namespace {

struct SlotTable {
  // Current generation of each slot; an odd-free encoding is not needed because a slot is
  // handed out again only after Release, and Kill already moved its generation on.
  std::vector<std::uint32_t> generations{0};  // slot 0 is never used: default LiveIds are dead
  std::vector<std::uint32_t> liveFlags{0};
  std::vector<std::uint32_t> freeSlots;
};

SlotTable& Table() {
  static SlotTable table;
  return table;
}

}  // namespace

LiveId Liveness::Acquire() {
  SlotTable& t = Table();
  std::uint32_t slot;
  if (!t.freeSlots.empty()) {
    slot = t.freeSlots.back();
    t.freeSlots.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(t.generations.size());
    t.generations.push_back(1);
    t.liveFlags.push_back(0);
  }
  t.liveFlags[slot] = 1;
  return LiveId{slot, t.generations[slot]};
}

void Liveness::Kill(LiveId id) {
  SlotTable& t = Table();
  if (id.slot == 0 || id.slot >= t.generations.size() || t.generations[id.slot] != id.generation) {
    return;
  }
  t.generations[id.slot]++;
  t.liveFlags[id.slot] = 0;
}

void Liveness::Release(LiveId id) {
  SlotTable& t = Table();
  if (id.slot == 0 || id.slot >= t.generations.size()) {
    return;
  }
  if (t.generations[id.slot] == id.generation) {
    Kill(id);
  }
  t.freeSlots.push_back(id.slot);
}

bool Liveness::IsLive(LiveId id) {
  const SlotTable& t = Table();
  return id.slot != 0 && id.slot < t.generations.size() && t.liveFlags[id.slot] != 0 &&
         t.generations[id.slot] == id.generation;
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
