#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderBinding.h"
#include "engine/physics/PairTracker.h"
#include "engine/physics/PhysicsDispatcher.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SteppedWorld.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

// Contact points farther apart than this do not count as touching. Bullet keeps points up to a
// couple of centimetres apart in its manifolds; this keeps only surfaces that really meet, with
// room for the solver's resting jitter.
constexpr float kContactOffset = 0.005f;

// Static colliders joining at once in at least this number, and a quarter of those already
// resting, get the resting tree rebuilt top-down.
constexpr int kBulkAdds = 64;

std::unique_ptr<btDbvtBroadphase> MakeBroadphase() {
  auto broadphase = std::make_unique<btDbvtBroadphase>();
  // Moved colliders are paired once per step, tree against tree, instead of one by one as each
  // is synced.
  broadphase->m_deferedcollide = true;
  return broadphase;
}

template <class Visitor>
void VisitTree(SceneObject& object, Visitor& visit) {
  visit(object);
  for (const auto& child : object.Children()) VisitTree(*child, visit);
}

}  // namespace

PhysicsWorld::PhysicsWorld()
    : m_configuration(std::make_unique<btDefaultCollisionConfiguration>()),
      m_dispatcher(std::make_unique<PhysicsDispatcher>(m_configuration.get(), kContactOffset)),
      m_broadphase(MakeBroadphase()),
      m_solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      m_world(std::make_unique<SteppedWorld>(m_dispatcher.get(), m_broadphase.get(), m_solver.get(),
                                             m_configuration.get())),
      m_pairs(std::make_unique<PairTracker>()) {
  m_world->setGravity(ToBullet(m_gravity));
}

PhysicsWorld::~PhysicsWorld() {
  if (Runtime::HasCurrent() && Runtime::Current().Physics() == this) Runtime::Current().SetPhysics(nullptr);
  for (const auto& binding : m_colliders) {
    if (binding->object) m_world->removeCollisionObject(binding->object.get());
    binding->transform->RemoveObserver(*binding);
    binding->collider->SetBinding(nullptr, nullptr);
  }
  for (const auto& body : m_bodies) {
    body->rigidbody->StoreVelocities(FromBullet(body->body->getLinearVelocity()),
                                     FromBullet(body->body->getAngularVelocity()));
    m_world->removeRigidBody(body->body.get());
    body->rigidbody->SetBinding(nullptr, nullptr);
  }
  m_colliders.clear();
  m_bodies.clear();
}

PhysicsWorld* PhysicsWorld::Current() {
  if (!Runtime::HasCurrent()) return nullptr;
  return dynamic_cast<PhysicsWorld*>(Runtime::Current().Physics());
}

void PhysicsWorld::AttachTo(Runtime& runtime) {
  runtime.SetPhysics(this);
  // Bodies first, so that the colliders joining next find the bodies they belong to.
  std::vector<Rigidbody*> bodies;
  std::vector<Collider*> colliders;
  auto collect = [&](SceneObject& object) {
    for (const auto& component : object.Components()) {
      if (!component->IsLive() || !component->IsReceivingHooks()) continue;
      if (auto* rigidbody = dynamic_cast<Rigidbody*>(component.get())) bodies.push_back(rigidbody);
      if (auto* collider = dynamic_cast<Collider*>(component.get())) colliders.push_back(collider);
    }
  };
  for (const auto& scene : runtime.Scenes()) {
    for (const auto& root : scene->RootObjects()) VisitTree(*root, collect);
  }
  for (Rigidbody* rigidbody : bodies) {
    if (!rigidbody->World()) AddBody(*rigidbody);
  }
  for (Collider* collider : colliders) {
    if (!collider->World()) AddCollider(*collider);
  }
}

void PhysicsWorld::SetGravity(const Vec3& gravity) {
  m_gravity = gravity;
  m_world->setGravity(ToBullet(gravity));
}

std::size_t PhysicsWorld::PairCount() const { return m_pairs->PairCount(); }

void PhysicsWorld::Simulate(double step) {
  if (!(step > 0.0)) return;
  if (m_stepping) {
    Log::Error("[Physics] Simulate was called while a step was running; ignored");
    return;
  }
  m_stepping = true;
  const auto seconds = static_cast<btScalar>(step);
  SyncBodies();
  SyncColliders();
  PrepareBodies(seconds);
  m_dispatcher->BeginStep();
  m_world->Step(seconds);
  ++m_steps;
  RebuildRestingTreeAfterBulkAdds();
  WriteBackBodies();
  m_pairs->Collect(*m_dispatcher, m_dispatcher->TriggerTouches(), kContactOffset);
  m_stepping = false;
}

void PhysicsWorld::DispatchEvents() { m_pairs->Dispatch(); }

void PhysicsWorld::RebuildRestingTreeAfterBulkAdds() {
  // Bullet's dbvt keeps colliders that stopped changing in its second ("fixed") tree, built by
  // inserting them one at a time: after a bulk load that shape makes every ray test dearer.
  btDbvt& resting = m_broadphase->m_sets[1];
  const int leaves = resting.m_leaves;
  m_restingLeavesAtRebuild = std::min(m_restingLeavesAtRebuild, leaves);
  const int grown = leaves - m_restingLeavesAtRebuild;
  if (grown < kBulkAdds || grown * 4 < m_restingLeavesAtRebuild) return;
  resting.optimizeTopDown();
  m_broadphase->m_fixedleft = 0;  // Bullet's incremental passes would re-insert leaves one by one
  m_restingLeavesAtRebuild = leaves;
}

}  // namespace engine
