#include "engine/physics/OverlapMemo.h"

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionConfiguration.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <LinearMath/btAlignedAllocator.h>
#include <LinearMath/btPoolAllocator.h>

#include <cstring>
#include <new>

namespace engine {
namespace {

// Bit for bit, so that -0 against 0 or a NaN can never reuse an answer found for other input.
bool SamePose(const btTransform& a, const btTransform& b) {
  return std::memcmp(&a.getBasis(), &b.getBasis(), sizeof(btMatrix3x3)) == 0 &&
         std::memcmp(&a.getOrigin(), &b.getOrigin(), sizeof(btScalar) * 3) == 0;
}

// Memory for a memo that Bullet's dispatcher can free like its own algorithms. Its pool hands
// out blocks of one size whatever size is asked for, and sizes them for Bullet's own algorithms,
// which with 32-bit pointers (the browser build) are smaller than a memo: a memo that does not
// fit a block gets memory of its own, which the dispatcher's free recognises as not the pool's.
void* AllocateMemo(btCollisionDispatcher& dispatcher) {
  constexpr int kSize = static_cast<int>(sizeof(OverlapMemo));
  btCollisionConfiguration* configuration = dispatcher.getCollisionConfiguration();
  const btPoolAllocator* pool = configuration ? configuration->getCollisionAlgorithmPool() : nullptr;
  if (pool && pool->getElementSize() >= kSize) return dispatcher.allocateCollisionAlgorithm(kSize);
  return btAlignedAlloc(sizeof(OverlapMemo), 16);
}

}  // namespace

OverlapMemo::OverlapMemo(btDispatcher& dispatcher) { m_dispatcher = &dispatcher; }

OverlapMemo& OverlapMemo::Of(btBroadphasePair& pair, btCollisionDispatcher& dispatcher) {
  if (!pair.m_algorithm) {
    void* memory = AllocateMemo(dispatcher);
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
