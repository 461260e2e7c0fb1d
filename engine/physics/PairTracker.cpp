/*
 * Follows which colliders touch from one physics step to the next and turns that into enter, stay
 * and exit calls on the components of both objects. Collect counts a new step, gathers trigger
 * touches and solid contacts into pairs, numbers the new ones and ends those no longer touched.
 * Dispatch then walks the pairs and the queued exits together, in the order the pairs began.
 * Depart and Restart may end pairs even while hooks run, because ending only flags a pair; Compact
 * removes it later.
 */
#include "engine/physics/PairTracker.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderBinding.h"
#include "engine/physics/ColliderStandIn.h"
#include "engine/physics/Collision.h"

namespace engine {
namespace {

constexpr std::size_t kNoPair = static_cast<std::size_t>(-1);

bool IsDynamicSolid(const ColliderBinding& binding) {
  return binding.IsCompoundChild() && !binding.body->kinematic;
}

// Whether two colliders in contact make a pair that is notified at all.
bool Interacts(const ColliderBinding& x, const ColliderBinding& y) {
  if (x.body && x.body == y.body) return false;  // parts of one body
  if (!x.body && !y.body && &x.collider->Owner() == &y.collider->Owner()) return false;
  // One trigger is enough, whatever moves. Between two solids one must be dynamic, so a kinematic
  // platform on a fixed floor gives no pair.
  if (x.IsTrigger() || y.IsTrigger()) return true;
  return IsDynamicSolid(x) || IsDynamicSolid(y);
}

Vec3 VelocityOf(const ColliderBinding& binding) {
  return binding.body ? FromBullet(binding.body->velocityBeforeStep) : Vec3(0.0f);
}

Rigidbody* RigidbodyOf(const Collider& collider) {
  const ColliderBinding* binding = collider.Binding();
  return binding && binding->body ? binding->body->rigidbody : nullptr;
}

}  // namespace

std::size_t PairTracker::KeyHash::operator()(const Key& key) const {
  return static_cast<std::size_t>(key.low * 0x9E3779B97F4A7C15ull ^ (key.high + 0x632BE59BD9B4E019ull));
}

PairTracker::PairTracker() = default;
PairTracker::~PairTracker() = default;

std::size_t PairTracker::PairCount() const {
  return static_cast<std::size_t>(
      std::count_if(m_pairs.begin(), m_pairs.end(), [](const Pair& p) { return !p.ended; }));
}

// --- Collection ------------------------------------------------------------------------------

void PairTracker::Collect(btDispatcher& dispatcher,
                          const std::vector<std::pair<ColliderBinding*, ColliderBinding*>>& triggerTouches,
                          float contactOffset) {
  ++m_step;
  Compact();  // pairs ended by departures since the last step
  // Taken after Compact, which shifts pairs down; until OrderNewPairs has run, pairs are only
  // appended.
  const std::size_t firstNew = m_pairs.size();
  for (const auto& [x, y] : triggerTouches) {
    if (Interacts(*x, *y)) Touch(*x, *y);
  }
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
    // One manifold can cover several colliders of a compound body, so the pair is looked up again
    // only when the colliders change from one point to the next.
    const ColliderBinding* lastX = nullptr;
    const ColliderBinding* lastY = nullptr;
    std::size_t pairIndex = kNoPair;
    for (int j = 0; j < manifold->getNumContacts(); ++j) {
      const btManifoldPoint& point = manifold->getContactPoint(j);
      // Bullet also keeps points whose surfaces are still apart. With an offset of 0.02, a
      // distance of 0.03 is skipped while 0.01 and -0.01 count as touching.
      if (point.getDistance() > contactOffset) continue;
      ColliderBinding* x = ColliderOf(manifold->getBody0(), point.m_index0);
      ColliderBinding* y = ColliderOf(manifold->getBody1(), point.m_index1);
      if (!x || !y || x == y) continue;
      if (x != lastX || y != lastY) {
        lastX = x;
        lastY = y;
        pairIndex = Interacts(*x, *y) ? Touch(*x, *y) : kNoPair;
      }
      if (pairIndex == kNoPair) continue;
      // Fetched anew for each point, as Touch may have grown the list and moved its pairs.
      Pair& pair = m_pairs[pairIndex];
      if (!pair.trigger) AddContact(pair, x->serial == pair.a.serial, point);
    }
  }
  OrderNewPairs(firstNew);
  EndUntouchedPairs();
}

std::size_t PairTracker::Touch(ColliderBinding& x, ColliderBinding& y) {
  // The lower serial becomes side a, so serials 7 and 3 give the key {3, 7} whichever way round
  // Bullet reports them.
  ColliderBinding& first = x.serial < y.serial ? x : y;
  ColliderBinding& second = x.serial < y.serial ? y : x;
  const Key key{first.serial, second.serial};
  std::size_t index;
  if (auto found = m_index.find(key); found != m_index.end()) {
    index = found->second;
  } else {
    index = m_pairs.size();
    Pair pair;
    pair.a = Side{first.collider, first.id, first.serial};
    pair.b = Side{second.collider, second.id, second.serial};
    pair.trigger = first.IsTrigger() || second.IsTrigger();
    m_pairs.push_back(std::move(pair));
    m_index.emplace(key, index);
    ++first.pairCount;
    ++second.pairCount;
  }
  Pair& pair = m_pairs[index];
  // The first touch of a step drops the previous step's contacts; later touches, such as a second
  // manifold for the same pair, add to what is there. The velocity is b's minus a's.
  if (pair.touchedStep != m_step) {
    pair.touchedStep = m_step;
    pair.contacts.clear();
    pair.relativeVelocity = VelocityOf(second) - VelocityOf(first);
  }
  return index;
}

void PairTracker::AddContact(Pair& pair, bool xIsA, const btManifoldPoint& point) {
  // Bullet's normal points from body 1 towards body 0.
  Contact contact;
  contact.distance = point.getDistance();
  const Vec3 onX = FromBullet(point.getPositionWorldOnA());
  const Vec3 onY = FromBullet(point.getPositionWorldOnB());
  const Vec3 normalFromY = FromBullet(point.m_normalWorldOnB);
  // x belongs to the manifold's first body, which need not be side a. When x is side b, the points
  // swap and the normal flips, so normalOnB points from b towards a in both cases.
  contact.pointOnA = xIsA ? onX : onY;
  contact.pointOnB = xIsA ? onY : onX;
  contact.normalOnB = xIsA ? normalFromY : -normalFromY;
  pair.contacts.push_back(contact);
}

void PairTracker::OrderNewPairs(std::size_t firstNew) {
  if (firstNew == m_pairs.size()) return;
  // Pairs found in one step are ordered by their colliders' joining order, not by Bullet's
  // manifold order, so the notification order is the same on every run.
  std::sort(m_pairs.begin() + static_cast<std::ptrdiff_t>(firstNew), m_pairs.end(),
            [](const Pair& l, const Pair& r) {
              return l.a.serial != r.a.serial ? l.a.serial < r.a.serial : l.b.serial < r.b.serial;
            });
  // Sorting moved the pairs, so their index entries are renewed. New numbers are higher than those
  // given before, which keeps m_pairs sorted by order, as the merge in Dispatch needs.
  for (std::size_t i = firstNew; i < m_pairs.size(); ++i) {
    m_pairs[i].order = m_nextOrder++;
    m_index[Key{m_pairs[i].a.serial, m_pairs[i].b.serial}] = i;
  }
}

void PairTracker::EndUntouchedPairs() {
  bool anyEnded = false;
  for (Pair& pair : m_pairs) {
    if (pair.touchedStep != m_step) {
      End(pair, 0);
      anyEnded = true;
    }
  }
  if (anyEnded) Compact();
}

void PairTracker::Compact() {
  if (m_endedPairs == 0) return;  // the usual step: every pair goes on
  // Each key names one pair, so the index is mended in place: ended pairs' keys go, moved pairs'
  // keys take their new place (no rebuild of the map, which would allocate every node again).
  std::size_t kept = 0;
  // Keeps the remaining pairs in their order. With the second of three ended, the third moves to
  // place 1, its key is set to 1 and the list is cut to two.
  for (std::size_t i = 0; i < m_pairs.size(); ++i) {
    Pair& pair = m_pairs[i];
    const Key key{pair.a.serial, pair.b.serial};
    if (pair.ended) {
      if (auto found = m_index.find(key); found != m_index.end() && found->second == i) m_index.erase(found);
      continue;
    }
    if (kept != i) {
      m_pairs[kept] = std::move(pair);
      m_index[key] = kept;
    }
    ++kept;
  }
  m_pairs.erase(m_pairs.begin() + static_cast<std::ptrdiff_t>(kept), m_pairs.end());
  m_endedPairs = 0;
}

void PairTracker::End(Pair& pair, std::uint64_t goneSerial) {
  // Pairs are flagged and not erased here, since callers are walking m_pairs and DeliverPair may
  // hold a reference into it. A second call does nothing, so counts drop and an exit is queued
  // only once.
  if (pair.ended) return;
  pair.ended = true;
  ++m_endedPairs;
  for (const Side* side : {&pair.a, &pair.b}) {
    ColliderBinding* binding = side->collider->Binding();
    if (binding && binding->serial == side->serial && binding->pairCount > 0) --binding->pairCount;
  }
  if (!pair.announced) return;  // never told, so nothing to take back
  Exit exit;
  exit.order = pair.order;
  exit.a = pair.a;
  exit.b = pair.b;
  exit.trigger = pair.trigger;
  exit.aGone = pair.a.serial == goneSerial;
  exit.bGone = pair.b.serial == goneSerial;
  m_exits.push_back(std::move(exit));
}

// --- Departures ------------------------------------------------------------------------------

void PairTracker::Depart(ColliderBinding& binding) {
  if (binding.pairCount > 0) {
    for (Pair& pair : m_pairs) {
      if (!pair.ended && (pair.a.serial == binding.serial || pair.b.serial == binding.serial)) {
        End(pair, binding.serial);
      }
    }
  }
  std::shared_ptr<ColliderStandIn> standIn;
  MarkGoneInExits(m_exits, binding, standIn);
  MarkGoneInExits(m_inFlight, binding, standIn);
}

void PairTracker::Restart(ColliderBinding& binding) {
  if (binding.pairCount == 0) return;
  for (Pair& pair : m_pairs) {
    // Neither side is marked gone, so both can hear the exit. If they still touch at the next
    // Collect, a new pair starts with an enter.
    if (!pair.ended && (pair.a.serial == binding.serial || pair.b.serial == binding.serial)) End(pair, 0);
  }
}

void PairTracker::MarkGoneInExits(std::vector<Exit>& exits, ColliderBinding& binding,
                                  std::shared_ptr<ColliderStandIn>& standIn) {
  for (Exit& exit : exits) {
    for (int s = 0; s < 2; ++s) {
      const Side& side = s == 0 ? exit.a : exit.b;
      if (side.serial != binding.serial) continue;
      (s == 0 ? exit.aGone : exit.bGone) = true;
      std::shared_ptr<ColliderStandIn>& slot = s == 0 ? exit.aStandIn : exit.bStandIn;
      if (!slot) {
        // The collider may be destroyed and freed before this exit is delivered.
        if (!standIn) standIn = std::make_shared<ColliderStandIn>(*binding.collider);
        slot = standIn;
      }
    }
  }
}

// --- Delivery --------------------------------------------------------------------------------

void PairTracker::Dispatch() {
  // A hook that calls back in here must not disturb m_inFlight or m_receivers while they are being
  // walked.
  if (m_dispatching) return;
  m_dispatching = true;
  m_inFlight.swap(m_exits);
  m_exits.clear();
  std::stable_sort(m_inFlight.begin(), m_inFlight.end(),
                   [](const Exit& l, const Exit& r) { return l.order < r.order; });
  // Hooks may end pairs (flags only) and queue exits (into m_exits), but never add pairs, so
  // indexes into both lists stay valid.
  const std::size_t pairCount = m_pairs.size();
  std::size_t p = 0;
  std::size_t e = 0;
  while (p < pairCount || e < m_inFlight.size()) {
    // Merges two lists sorted by order: exits 2 and 5 with pairs 3 and 4 go out as 2, 3, 4, 5. An
    // ended pair still in the list has the same number as its exit; the pair is passed over first,
    // then the exit is delivered.
    if (e < m_inFlight.size() && (p == pairCount || m_inFlight[e].order < m_pairs[p].order)) {
      DeliverExit(m_inFlight[e++]);
      continue;
    }
    Pair& pair = m_pairs[p++];
    if (pair.ended || pair.touchedStep != m_step || pair.deliveredStep == m_step) continue;
    pair.deliveredStep = m_step;
    const Phase phase = pair.announced ? Phase::Stay : Phase::Enter;
    // Set before the hooks run, because End queues an exit only for announced pairs and a hook may
    // end this one during its enter.
    pair.announced = true;
    DeliverPair(pair, phase);
  }
  m_inFlight.clear();
  m_dispatching = false;
}

bool PairTracker::GatherReceivers(SceneObject& object, std::uint32_t bits) {
  // Lists the components up front with their live ids, so hooks may add or remove components
  // during the calls. The list is shared, so CallReceivers must be done with it before the next
  // gather.
  m_receivers.clear();
  if (!(object.HooksOfComponents() & bits)) return false;
  for (const auto& component : object.Components()) {
    if (component->MayHandle(bits)) m_receivers.emplace_back(component.get(), component->GetLiveId());
  }
  return !m_receivers.empty();
}

template <class Hook>
void PairTracker::CallReceivers(Hook&& hook) {
  for (const auto& [component, id] : m_receivers) {
    // The id is tested before the pointer is used, since an earlier hook may have destroyed this
    // component.
    if (Liveness::IsLive(id) && component->IsActiveAndEnabled()) hook(*component);
  }
}

void PairTracker::DeliverPair(Pair& pair, Phase phase) {
  const bool stay = phase == Phase::Stay;
  for (int s = 0; s < 2; ++s) {
    if (pair.ended) return;  // a hook took one of the colliders out of the world
    const Side& self = s == 0 ? pair.a : pair.b;
    const Side& other = s == 0 ? pair.b : pair.a;
    Collider& otherCollider = *other.collider;
    SceneObject& owner = self.collider->Owner();
    const std::uint32_t bits = pair.trigger ? (stay ? kHookTriggerStay : kHookTriggers)
                                            : (stay ? kHookCollisionStay : kHookCollisions);
    // Most pairs of a step are staying ones whose objects have no stay hook: GatherReceivers
    // passes over those at once.
    if (!GatherReceivers(owner, bits)) continue;
    if (pair.trigger) {
      CallReceivers([&](Component& receiver) {
        if (phase == Phase::Enter) {
          receiver.OnTriggerEnter(otherCollider);
        } else {
          receiver.OnTriggerStay(otherCollider);
        }
      });
      continue;
    }
    Collision collision;
    collision.collider = &otherCollider;
    collision.object = &otherCollider.Owner();
    collision.rigidbody = RigidbodyOf(otherCollider);
    collision.ownCollider = self.collider;
    // Stored as b minus a, which is other minus own for side a. With a moving at 5 along x and b
    // at rest, a receives -5 and b receives 5.
    collision.relativeVelocity = s == 0 ? pair.relativeVelocity : -pair.relativeVelocity;
    collision.contacts.reserve(pair.contacts.size());
    for (const Contact& contact : pair.contacts) {
      collision.contacts.push_back(ContactPoint{(contact.pointOnA + contact.pointOnB) * 0.5f,
                                                s == 0 ? contact.normalOnB : -contact.normalOnB,
                                                contact.distance});
    }
    CallReceivers([&](Component& receiver) {
      if (phase == Phase::Enter) {
        receiver.OnCollisionEnter(collision);
      } else {
        receiver.OnCollisionStay(collision);
      }
    });
  }
}

void PairTracker::DeliverExit(const Exit& exit) {
  for (int s = 0; s < 2; ++s) {
    if (s == 0 ? exit.aGone : exit.bGone) continue;
    const Side& self = s == 0 ? exit.a : exit.b;
    const Side& other = s == 0 ? exit.b : exit.a;
    if (!Liveness::IsLive(self.id)) continue;
    const std::shared_ptr<ColliderStandIn>& standIn = s == 0 ? exit.bStandIn : exit.aStandIn;
    Collider* otherCollider =
        Liveness::IsLive(other.id) ? other.collider : (standIn ? &standIn->Get() : nullptr);
    if (!otherCollider) continue;
    if (exit.trigger) {
      if (GatherReceivers(self.collider->Owner(), kHookTriggers))
        CallReceivers([&](Component& receiver) { receiver.OnTriggerExit(*otherCollider); });
      continue;
    }
    if (!GatherReceivers(self.collider->Owner(), kHookCollisions)) continue;
    // Contacts and relative velocity stay at their empty defaults, as the touch is already over.
    Collision collision;
    collision.collider = otherCollider;
    collision.object = &otherCollider->Owner();
    collision.rigidbody = RigidbodyOf(*otherCollider);
    collision.ownCollider = self.collider;
    CallReceivers([&](Component& receiver) { receiver.OnCollisionExit(collision); });
  }
}

}  // namespace engine
