// The narrowed dynamics world steps bodies exactly as Bullet's own world does.
#include <gtest/gtest.h>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/physics/SteppedWorld.h"

namespace {

// A thin floor and a ball dropped fast enough onto it to pass through within one step, unless
// continuous collision detection catches it.
template <class World>
class DropScene {
 public:
  // At 400 units per second the ball covers about 6.7 units in one 1/60 s step, from y = 3 to
  // beyond -3, while the floor is 0.1 thick. A threshold of 0 turns Bullet's continuous detection
  // off; a small positive one makes it sweep the ball along its path.
  explicit DropScene(btScalar motionThreshold)
      : m_dispatcher(&m_configuration), m_world(&m_dispatcher, &m_broadphase, &m_solver, &m_configuration) {
    m_world.setGravity(btVector3(0, -10, 0));
    AddBody(m_floorShape, 0, btVector3(0, 0, 0));
    btRigidBody& ball = AddBody(m_ballShape, 1, btVector3(0.3f, 3, 0));
    ball.setLinearVelocity(btVector3(0, -400, 0));
    ball.setCcdMotionThreshold(motionThreshold);
    ball.setCcdSweptSphereRadius(0.2f);
  }
  DropScene(const DropScene&) = delete;
  DropScene& operator=(const DropScene&) = delete;
  ~DropScene() {
    // The world holds raw pointers, and the bodies are destroyed before it because they are
    // declared last. Without this its destructor would touch freed bodies.
    for (auto& body : m_bodies) m_world.removeRigidBody(body.get());
  }

  void Step(int count) {
    // Zero substeps makes Bullet take exactly one step of the given length, with no leftover time
    // or interpolation.
    for (int i = 0; i < count; ++i) m_world.stepSimulation(btScalar(1) / 60, 0, btScalar(1) / 60);
  }
  // Relies on the constructor adding the ball last.
  const btTransform& Ball() const { return m_bodies.back()->getWorldTransform(); }

 private:
  btRigidBody& AddBody(btCollisionShape& shape, btScalar mass, const btVector3& at) {
    btVector3 inertia(0, 0, 0);
    // Mass 0 makes a body static in Bullet, and it keeps zero inertia.
    if (mass > 0) shape.calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &shape, inertia);
    info.m_startWorldTransform.setOrigin(at);
    m_bodies.push_back(std::make_unique<btRigidBody>(info));
    m_world.addRigidBody(m_bodies.back().get());
    return *m_bodies.back();
  }

  // The world is given pointers to these four, so they are declared ahead of it and outlive it.
  btDefaultCollisionConfiguration m_configuration;
  btCollisionDispatcher m_dispatcher;
  btDbvtBroadphase m_broadphase;
  btSequentialImpulseConstraintSolver m_solver;
  World m_world;
  btBoxShape m_floorShape{btVector3(5, 0.05f, 5)};
  btSphereShape m_ballShape{0.2f};
  std::vector<std::unique_ptr<btRigidBody>> m_bodies;
};

// Compares bits, not values within a tolerance. The origin is compared over three scalars, since
// the fourth in a btVector3 is no part of the position.
bool SameBits(const btTransform& a, const btTransform& b) {
  return std::memcmp(&a.getBasis(), &b.getBasis(), sizeof(btMatrix3x3)) == 0 &&
         std::memcmp(&a.getOrigin(), &b.getOrigin(), sizeof(btScalar) * 3) == 0;
}

TEST(SteppedWorldTest, StepsBodiesAsBulletsOwnWorldWithAndWithoutContinuousCollision) {
  for (const btScalar threshold : {btScalar(0), btScalar(0.01f)}) {
    DropScene<engine::SteppedWorld> narrowed(threshold);
    DropScene<btDiscreteDynamicsWorld> bullet(threshold);
    for (int step = 0; step < 30; ++step) {
      narrowed.Step(1);
      bullet.Step(1);
      // Checked after every step and fatal, so a failure names the first step at which the worlds
      // part.
      ASSERT_TRUE(SameBits(narrowed.Ball(), bullet.Ball())) << "threshold " << threshold << ", step " << step;
    }
    // The scene shows the difference: only the sweep keeps the ball above the floor.
    if (threshold > 0) {
      EXPECT_GT(narrowed.Ball().getOrigin().y(), 0);
    } else {
      EXPECT_LT(narrowed.Ball().getOrigin().y(), 0);
    }
  }
}

}  // namespace
