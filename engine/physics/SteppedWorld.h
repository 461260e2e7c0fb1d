#pragma once

// Bullet's dynamics world with one change: per-step bounding-box updates cover only the dynamic
// bodies. Internal to engine/physics.
//
// Colliders without a body are kept awake (they may be moved by code at any time), so Bullet
// would recompute the box of every one of them each step; the physics world instead updates a
// collider's box when it syncs a moved collider, and most colliders never move.
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

namespace engine {

class SteppedWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  void updateAabbs() override;
};

}  // namespace engine
