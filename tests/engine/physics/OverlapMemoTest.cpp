#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <LinearMath/btPoolAllocator.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/physics/OverlapMemo.h"

namespace {

using engine::Overlap;
using engine::OverlapMemo;

// Bullet's default configuration with its algorithm pool swapped for one of `blockSize` blocks,
// as the pool is sized on a target with smaller algorithms (32-bit pointers).
class PoolSizedConfiguration : public btDefaultCollisionConfiguration {
 public:
  explicit PoolSizedConfiguration(int blockSize) : m_pool(blockSize, 8) {}
  btPoolAllocator* getCollisionAlgorithmPool() override { return &m_pool; }
  btPoolAllocator& Pool() { return m_pool; }

 private:
  btPoolAllocator m_pool;
};

// The memo's memory comes from the pool only when a block holds it, and Bullet's own way of
// ending a pair (destructor, then the dispatcher's free) gives back what it took.
TEST(OverlapMemoTest, MemoryFitsTheDispatchersPoolOrIsItsOwn) {
  for (int blockSize : {64, 128, 512}) {
    SCOPED_TRACE(blockSize);
    PoolSizedConfiguration configuration(blockSize);
    btCollisionDispatcher dispatcher(&configuration);
    btPoolAllocator& pool = configuration.Pool();
    const int freeBefore = pool.getFreeCount();
    btBroadphasePair pair;
    OverlapMemo& memo = OverlapMemo::Of(pair, dispatcher);
    EXPECT_EQ(&OverlapMemo::Of(pair, dispatcher), &memo) << "a pair has one memo";
    const bool fits = blockSize >= static_cast<int>(sizeof(OverlapMemo));
    EXPECT_EQ(pool.validPtr(pair.m_algorithm), fits);
    EXPECT_EQ(pool.getFreeCount(), freeBefore - (fits ? 1 : 0));

    btTransform here = btTransform::getIdentity();
    btTransform there(btQuaternion::getIdentity(), btVector3(1, 2, 3));
    Overlap answer = Overlap::Unknown;
    EXPECT_FALSE(memo.Recall(here, there, answer));
    memo.Remember(here, there, Overlap::Touching);
    ASSERT_TRUE(memo.Recall(here, there, answer));
    EXPECT_EQ(answer, Overlap::Touching);
    EXPECT_FALSE(memo.Recall(there, here, answer));

    pair.m_algorithm->~btCollisionAlgorithm();
    dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
    pair.m_algorithm = nullptr;
    EXPECT_EQ(pool.getFreeCount(), freeBefore);
  }
}

}  // namespace
