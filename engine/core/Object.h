#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// Identity of a runtime object for liveness tests: a slot and the generation it had when the
// object was made. Destroying an object bumps its slot's generation, so every handle taken
// earlier tests false from then on, even after the slot is reused.
struct LiveId {
  std::uint32_t slot = 0;
  std::uint32_t generation = 0;
};

// The process-wide table of slots. Main thread only.
class Liveness {
  // Current generation of each slot. Kill moves a slot's generation on and a slot is handed
  // out again only after that, so an id is live exactly while its generation is the slot's.
  // Slot 0 is never handed out: default LiveIds are dead.
  struct SlotTable {
    std::vector<std::uint32_t> generations{0};
    std::vector<std::uint32_t> freeSlots;
  };
  static SlotTable& Table() {
    static SlotTable table;
    return table;
  }

 public:
  // Takes a slot for a new object.
  static LiveId Acquire();
  // Marks the object dead: handles stop answering for it.
  static void Kill(LiveId id);
  // Gives the slot back once the object's memory is freed.
  static void Release(LiveId id);
  // True while the object identified by `id` has not been destroyed. Inline: every hook list
  // and handle asks it for each entry.
  static bool IsLive(LiveId id) {
    const SlotTable& t = Table();
    return id.slot != 0 && id.slot < t.generations.size() && t.generations[id.slot] == id.generation;
  }
};

// Base of scene objects, components and scenes: anything a handle (Ref) may point at.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // False from the moment the object is destroyed (before its memory is freed).
  bool IsLive() const { return Liveness::IsLive(m_liveId); }
  LiveId GetLiveId() const { return m_liveId; }

 protected:
  // Makes every handle to this object test false. Idempotent.
  void MarkDead();

 private:
  LiveId m_liveId;
  bool m_dead = false;
};

}  // namespace engine
