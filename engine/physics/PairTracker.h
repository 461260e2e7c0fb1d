#pragma once

// Which colliders touch, step to step, and the enter/stay/exit notifications that follow.
// Internal to engine/physics.
//
// After each step the tracker reads Bullet's contact manifolds and keeps the pairs that have a
// real contact point (not just overlapping bounding boxes). Pairs are kept in creation order and
// notified in that order; pairs found in the same step are ordered by when their colliders
// joined the world, so the order never depends on memory addresses. A pair is announced (enter)
// at the first dispatch that sees it, then stays until it stops touching or one collider leaves
// the world; only announced pairs exit.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

class btDispatcher;
class btManifoldPoint;

namespace engine {

class Collider;
class ColliderBinding;
class ColliderStandIn;
class Component;
class SceneObject;

class PairTracker {
 public:
  PairTracker();
  ~PairTracker();

  // Reads the step just simulated: the contact manifolds (points farther apart than
  // `contactOffset` do not count as touching) and the trigger touches found without one.
  void Collect(btDispatcher& dispatcher,
               const std::vector<std::pair<ColliderBinding*, ColliderBinding*>>& triggerTouches,
               float contactOffset);
  // A collider is leaving the world: its pairs end now and exit, for the other side only, at
  // the next dispatch.
  void Depart(ColliderBinding& binding);
  // A collider is re-added at once (a changed trigger flag): its pairs end now and exit for both
  // sides at the next dispatch.
  void Restart(ColliderBinding& binding);
  // Delivers the notifications of the last step and every exit queued since the last dispatch.
  void Dispatch();
  // Pairs currently touching.
  std::size_t PairCount() const;

 private:
  struct Side {
    Collider* collider = nullptr;
    LiveId id;
    std::uint64_t serial = 0;
  };
  struct Contact {
    Vec3 pointOnA{0.0f};
    Vec3 pointOnB{0.0f};
    Vec3 normalOnB{0.0f};  // points from b towards a
    float distance = 0.0f;
  };
  struct Pair {
    std::uint64_t order = 0;
    Side a;  // the side that joined the world first
    Side b;
    bool trigger = false;
    bool announced = false;
    bool ended = false;
    std::uint64_t touchedStep = 0;
    std::uint64_t deliveredStep = 0;
    Vec3 relativeVelocity{0.0f};  // b's velocity minus a's
    std::vector<Contact> contacts;
  };
  struct Exit {
    std::uint64_t order = 0;
    Side a;
    Side b;
    bool trigger = false;
    bool aGone = false;  // a left the world: it is not told, and b is told about its stand-in
    bool bGone = false;
    std::shared_ptr<ColliderStandIn> aStandIn;
    std::shared_ptr<ColliderStandIn> bStandIn;
  };
  struct Key {
    std::uint64_t low;
    std::uint64_t high;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& key) const;
  };
  enum class Phase { Enter, Stay };

  std::size_t Touch(ColliderBinding& x, ColliderBinding& y);
  void AddContact(Pair& pair, bool xIsA, const btManifoldPoint& point);
  void OrderNewPairs(std::size_t firstNew);
  void EndUntouchedPairs();
  void Compact();
  void End(Pair& pair, std::uint64_t goneSerial);
  void MarkGoneInExits(std::vector<Exit>& exits, ColliderBinding& binding,
                       std::shared_ptr<ColliderStandIn>& standIn);
  void DeliverPair(Pair& pair, Phase phase);
  void DeliverExit(const Exit& exit);
  // Takes the components of `object` that may handle the hooks in `bits` (a snapshot: hooks
  // may add or destroy components); false when there are none.
  bool GatherReceivers(SceneObject& object, std::uint32_t bits);
  // Calls `hook` on every gathered component that is still live and enabled.
  template <class Hook>
  void CallReceivers(Hook&& hook);

  std::vector<Pair> m_pairs;  // creation order
  std::size_t m_endedPairs = 0;  // ended pairs still in m_pairs, waiting for Compact
  std::unordered_map<Key, std::size_t, KeyHash> m_index;
  std::vector<Exit> m_exits;     // queued for the next dispatch
  std::vector<Exit> m_inFlight;  // being delivered now
  std::vector<std::pair<Component*, LiveId>> m_receivers;
  std::uint64_t m_step = 0;
  std::uint64_t m_nextOrder = 1;
  bool m_dispatching = false;
};

}  // namespace engine
