#include "engine/physics/OverlapMemo.h"

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/BroadphaseCollision/btDispatcher.h>

#include <cstring>
#include <new>

namespace engine {
namespace {

// Bit for bit, so that -0 against 0 or a NaN can never reuse an answer found for other input.
bool SamePose(const btTransform& a, const btTransform& b) {
  return std::memcmp(&a.getBasis(), &b.getBasis(), sizeof(btMatrix3x3)) == 0 &&
         std::memcmp(&a.getOrigin(), &b.getOrigin(), sizeof(btScalar) * 3) == 0;
}

}  // namespace

OverlapMemo::OverlapMemo(btDispatcher& dispatcher) { m_dispatcher = &dispatcher; }

OverlapMemo& OverlapMemo::Of(btBroadphasePair& pair, btDispatcher& dispatcher) {
  if (!pair.m_algorithm) {
    void* memory = dispatcher.allocateCollisionAlgorithm(sizeof(OverlapMemo));
    pair.m_algorithm = new (memory) OverlapMemo(dispatcher);
  }
  return *static_cast<OverlapMemo*>(pair.m_algorithm);
}

bool OverlapMemo::Recall(const btTransform& frameA, const btTransform& frameB, Overlap& answer) const {
  if (!m_known || !SamePose(frameA, m_frameA) || !SamePose(frameB, m_frameB)) return false;
  answer = m_answer;
  return true;
}

void OverlapMemo::Remember(const btTransform& frameA, const btTransform& frameB, Overlap answer) {
  m_frameA = frameA;
  m_frameB = frameB;
  m_answer = answer;
  m_known = true;
}

}  // namespace engine
