#pragma once

// Bullet's collision dispatcher with a shortcut for trigger pairs. Internal to engine/physics.
//
// Pairs where a trigger meets a box, sphere or capsule collider are settled by ShapeOverlap's
// closed-form tests and noted here, with no manifold and no Bullet collision algorithm (the pair
// keeps only its last answer, see OverlapMemo); every other pair goes through Bullet as usual
// and is read from its contact manifolds. Nothing here calls game code.
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>

#include <utility>
#include <vector>

namespace engine {

class ColliderBinding;

class PhysicsDispatcher : public btCollisionDispatcher {
 public:
  using Touch = std::pair<ColliderBinding*, ColliderBinding*>;

  PhysicsDispatcher(btCollisionConfiguration* configuration, btScalar contactOffset);

  // Forgets the trigger touches of the last step (call before each step).
  void BeginStep() { m_triggerTouches.clear(); }
  // Trigger pairs found touching by the shortcut during the last step.
  const std::vector<Touch>& TriggerTouches() const { return m_triggerTouches; }

 private:
  static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                           const btDispatcherInfo& info);

  btScalar m_contactOffset;
  std::vector<Touch> m_triggerTouches;
};

}  // namespace engine
