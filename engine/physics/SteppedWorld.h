#pragma once

// Bullet's dynamics world with its per-step passes narrowed to the rigid bodies. Internal to
// engine/physics.
//
// Bullet visits every collision object each step: for bounding boxes (colliders are kept awake
// as they may be moved by code), for kinematic velocities and for simulation islands. Colliders
// without a rigid body are plain collision objects that none of those passes changes, so this
// world visits only the rigid bodies and a step costs the same however many colliders stand
// still; the physics world updates a collider's box itself when it syncs a moved collider.
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include <vector>

namespace engine {

class SteppedWorld : public btDiscreteDynamicsWorld {
 public:
  SteppedWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
               btCollisionConfiguration* configuration);

  void addRigidBody(btRigidBody* body) override;
  void addRigidBody(btRigidBody* body, int group, int mask) override;
  void removeRigidBody(btRigidBody* body) override;

  // One step of `seconds`. A world with no rigid bodies, constraints or actions has nothing for
  // Bullet's dynamics passes (gravity, islands, solver, integration, activation) to do, so only
  // the collision pass runs: moved colliders' pairs are found and dispatched as in a full step.
  void Step(btScalar seconds);

  void updateAabbs() override;
  void saveKinematicState(btScalar timeStep) override;
  // Bullet predicts every body's motion each step to find those fast enough for continuous
  // collision detection. That needs a motion threshold, which no body has unless one is set (the
  // default is 0, and the engine sets none), so without one only the pass's bookkeeping is left.
  void createPredictiveContacts(btScalar timeStep) override;

 private:
  bool HasDynamics() const;
  bool AnyBodyUsesContinuousCollision() const;

  // Every rigid body, kinematic ones included: Bullet leaves those out of its list of non-static
  // bodies, as a mass of 0 marks them static too.
  std::vector<btRigidBody*> m_rigidBodies;
};

}  // namespace engine
