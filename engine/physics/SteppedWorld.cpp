#include "engine/physics/SteppedWorld.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

namespace engine {

void SteppedWorld::updateAabbs() {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (body->isActive() && !body->isStaticOrKinematicObject()) updateSingleAabb(body);
  }
}

}  // namespace engine
