#include "engine/physics/SteppedWorld.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <algorithm>
#include <new>
#include <vector>

namespace engine {
namespace {

// Bullet's island bookkeeping (numbering the dynamic bodies for the union-find, then storing
// each one's island) over the rigid bodies only. Plain collision objects keep the island tag -1
// they were made with, which is what Bullet's own pass would write for static and kinematic
// objects. Bodies are numbered in the world's object order, as Bullet numbers them, so islands
// and the solver's order are unchanged.
class RigidBodyIslands : public btSimulationIslandManager {
 public:
  explicit RigidBodyIslands(const std::vector<btRigidBody*>& bodies) : m_bodies(bodies) {}

  void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override {
    m_ordered = m_bodies;
    std::sort(m_ordered.begin(), m_ordered.end(), [](const btRigidBody* a, const btRigidBody* b) {
      return a->getWorldArrayIndex() < b->getWorldArrayIndex();
    });
    int index = 0;
    for (btRigidBody* body : m_ordered) {
      if (!body->isStaticOrKinematicObject()) body->setIslandTag(index++);
      body->setCompanionId(-1);
      body->setHitFraction(btScalar(1));
    }
    initUnionFind(index);
    findUnions(dispatcher, world);
  }

  void storeIslandActivationState(btCollisionWorld*) override {
    int index = 0;
    for (btRigidBody* body : m_ordered) {
      if (body->isStaticOrKinematicObject()) {
        body->setIslandTag(-1);
        body->setCompanionId(-2);
        continue;
      }
      body->setIslandTag(getUnionFind().find(index));
      getUnionFind().getElement(index).m_sz = body->getWorldArrayIndex();
      body->setCompanionId(-1);
      ++index;
    }
  }

 private:
  const std::vector<btRigidBody*>& m_bodies;
  std::vector<btRigidBody*> m_ordered;
};

}  // namespace

SteppedWorld::SteppedWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                           btCollisionConfiguration* configuration)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration) {
  // The base class owns its island manager and frees it with btAlignedFree.
  m_islandManager->~btSimulationIslandManager();
  btAlignedFree(m_islandManager);
  void* memory = btAlignedAlloc(sizeof(RigidBodyIslands), 16);
  m_islandManager = new (memory) RigidBodyIslands(m_rigidBodies);
}

void SteppedWorld::addRigidBody(btRigidBody* body) {
  btDiscreteDynamicsWorld::addRigidBody(body);
  if (body->getBroadphaseHandle()) m_rigidBodies.push_back(body);
}

void SteppedWorld::addRigidBody(btRigidBody* body, int group, int mask) {
  btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
  if (body->getBroadphaseHandle()) m_rigidBodies.push_back(body);
}

void SteppedWorld::removeRigidBody(btRigidBody* body) {
  std::erase(m_rigidBodies, body);
  btDiscreteDynamicsWorld::removeRigidBody(body);
}

bool SteppedWorld::HasDynamics() const {
  return !m_rigidBodies.empty() || m_nonStaticRigidBodies.size() > 0 || m_constraints.size() > 0 ||
         m_actions.size() > 0 || m_predictiveManifolds.size() > 0 || m_internalTickCallback ||
         m_internalPreTickCallback;
}

void SteppedWorld::Step(btScalar seconds) {
  if (HasDynamics()) {
    stepSimulation(seconds, 0, seconds);  // no sub-steps: the frame loop runs whole fixed steps
    return;
  }
  // What Bullet's step sets up for the collision pass.
  m_localTime = m_latencyMotionStateInterpolation ? 0 : seconds;
  m_fixedTimeStep = 0;
  btDispatcherInfo& info = getDispatchInfo();
  info.m_timeStep = seconds;
  info.m_stepCount = 0;
  info.m_debugDraw = getDebugDrawer();
  performDiscreteCollisionDetection();
}

void SteppedWorld::updateAabbs() {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (body->isActive() && !body->isStaticOrKinematicObject()) updateSingleAabb(body);
  }
}

void SteppedWorld::saveKinematicState(btScalar timeStep) {
  // Bullet's own pass walks every collision object looking for these.
  for (btRigidBody* body : m_rigidBodies) {
    if (body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject()) body->saveKinematicState(timeStep);
  }
}

bool SteppedWorld::AnyBodyUsesContinuousCollision() const {
  if (!getDispatchInfo().m_useContinuous) return false;
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    if (m_nonStaticRigidBodies[i]->getCcdSquareMotionThreshold() != 0) return true;
  }
  return false;
}

void SteppedWorld::createPredictiveContacts(btScalar timeStep) {
  if (AnyBodyUsesContinuousCollision()) {
    btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
    return;
  }
  // What Bullet's pass does to a body whose motion needs no sweep.
  releasePredictiveContacts();
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) m_nonStaticRigidBodies[i]->setHitFraction(btScalar(1));
}

}  // namespace engine
