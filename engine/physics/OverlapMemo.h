#pragma once

// The last answer of a trigger pair's overlap test, kept in Bullet's record of the pair.
// Internal to engine/physics.
//
// A trigger resting inside or beside a collider that does not move either (a gate over the
// track, a waiting squad member) is tested again on every step and gets the same answer each
// time. The test depends on nothing but the two poses, the two shapes and the slack, and a
// pair's shapes and slack stay as they were for as long as Bullet keeps the pair (a collider
// whose shape changes rejoins the world, which ends its pairs), so the answer stands while both
// poses are bit for bit the same. It sits where Bullet keeps a pair's collision algorithm, so
// it goes when the pair does.
#include <BulletCollision/BroadphaseCollision/btCollisionAlgorithm.h>
#include <LinearMath/btTransform.h>

#include "engine/physics/ShapeOverlap.h"

struct btBroadphasePair;
class btCollisionDispatcher;

namespace engine {

class OverlapMemo final : public btCollisionAlgorithm {
 public:
  // The pair's memo, made empty on its first visit. Call only for pairs that the closed-form
  // tests settle: for any other pair Bullet keeps its own algorithm there.
  static OverlapMemo& Of(btBroadphasePair& pair, btCollisionDispatcher& dispatcher);

  // The remembered answer when both poses are the ones it was found for.
  bool Recall(const btTransform& frameA, const btTransform& frameB, Overlap& answer) const;
  void Remember(const btTransform& frameA, const btTransform& frameB, Overlap answer);

  // Bullet never runs it as an algorithm: the dispatcher settles these pairs itself.
  void processCollision(const btCollisionObjectWrapper*, const btCollisionObjectWrapper*, const btDispatcherInfo&,
                        btManifoldResult*) override {}
  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return 1;
  }
  void getAllContactManifolds(btManifoldArray&) override {}

 private:
  explicit OverlapMemo(btDispatcher& dispatcher);

  bool m_known = false;
  Overlap m_answer = Overlap::Unknown;
  btTransform m_frameA;
  btTransform m_frameB;
};

}  // namespace engine
