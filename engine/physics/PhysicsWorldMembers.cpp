// Colliders and bodies joining and leaving the world, and where each collider's shape lives:
// alone (triggers, fixed solids) or as a child of its rigid body's compound.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderBinding.h"
#include "engine/physics/CollisionFilter.h"
#include "engine/physics/PairTracker.h"
#include "engine/physics/PhysicsDispatcher.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SteppedWorld.h"

namespace engine {
namespace {

// Dynamic bodies need a positive mass.
constexpr float kMinMass = 1.0e-4f;

// Removes each occurrence of the pointer and keeps the order of the rest; a value that is absent
// leaves the list as it was. The object pointed at is not touched.
template <class T>
void EraseValue(std::vector<T*>& list, T* value) {
  list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

// Swap-removes the entry at `index` of a list whose entries remember their slot.
template <class T>
void EraseSlot(std::vector<std::unique_ptr<T>>& list, std::size_t index) {
  // With 5 entries and index 1, entry 4 moves to slot 1 and has its index set to 1, then the last
  // slot is popped. The last entry needs no swap. Popping destroys the removed entry, so
  // references to it end here.
  if (index + 1 != list.size()) {
    std::swap(list[index], list.back());
    list[index]->index = index;
  }
  list.pop_back();
}

}  // namespace

// --- Colliders -------------------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider& collider) {
  // A collider already bound, to this world or another, is left where it is.
  if (collider.Binding()) return;
  auto binding = std::make_unique<ColliderBinding>();
  binding->collider = &collider;
  binding->transform = &collider.GetTransform();
  binding->id = collider.GetLiveId();
  // Serials only grow, so they record the joining order; a collider that rejoins gets a new,
  // higher one.
  binding->serial = m_nextSerial++;
  binding->index = m_colliders.size();
  binding->movedQueue = &m_movedColliders;
  binding->joinedStep = m_steps;
  // The binding lives on the heap, so this reference survives both the move and later growth of
  // m_colliders.
  ColliderBinding& placed = *binding;
  m_colliders.push_back(std::move(binding));
  collider.SetBinding(this, &placed);
  Place(placed);
  // Place has already read the current pose, so only changes after this point need reporting.
  placed.transform->AddObserver(placed);
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
  ColliderBinding* binding = collider.Binding();
  if (!binding || collider.World() != this) return;
  // The pairs must end first, because Detach destroys the binding that Depart reads.
  m_pairs->Depart(*binding);
  Detach(*binding);
}

void PhysicsWorld::RejoinCollider(Collider& collider) {
  ColliderBinding* binding = collider.Binding();
  if (!binding || collider.World() != this) return;
  // Unlike Depart, Restart makes the ended pairs exit for both sides. Detach then clears the
  // collider's binding, without which AddCollider would return early.
  m_pairs->Restart(*binding);
  Detach(*binding);
  AddCollider(collider);
}

// Takes the binding out of everything that points at it (transform, moved queue, Bullet, collider)
// before EraseSlot frees it. The reference is dead when this returns, and pairs are the caller's
// job.
void PhysicsWorld::Detach(ColliderBinding& binding) {
  binding.transform->RemoveObserver(binding);
  if (binding.moved) EraseValue(m_movedColliders, &binding);
  Unplace(binding);
  binding.collider->SetBinding(nullptr, nullptr);
  EraseSlot(m_colliders, binding.index);
}

void PhysicsWorld::RefreshCollider(Collider& collider) {
  if (ColliderBinding* binding = collider.Binding(); binding && collider.World() == this) Replace(*binding);
}

// Walks from the collider's own object up to the root and returns the nearest body bound in this
// world. A Rigidbody that is not bound here is passed over, so a body further up can still be
// found.
BodyBinding* PhysicsWorld::ResolveBody(const Collider& collider) const {
  for (const SceneObject* node = &collider.Owner(); node; node = node->Parent()) {
    for (const auto& component : node->Components()) {
      const auto* rigidbody = dynamic_cast<const Rigidbody*>(component.get());
      if (rigidbody && rigidbody->World() == this && rigidbody->Binding()) return rigidbody->Binding();
    }
  }
  return nullptr;
}

// Works on a binding with no body, shape or Bullet object, as AddCollider makes it and Unplace
// leaves it. The body is resolved first because the shape request depends on it.
void PhysicsWorld::Place(ColliderBinding& binding) {
  Collider& collider = *binding.collider;
  const Transform& transform = collider.GetTransform();
  binding.body = ResolveBody(collider);
  // Mirroring is dropped from the size: a scale of (-2, 1, 1) builds the same shape as (2, 1, 1).
  binding.appliedScale = glm::abs(transform.LossyScale());
  ShapeRequest request;
  request.scale = binding.appliedScale;
  // True only for solids of a dynamic body. A trigger under one gets its own object instead, and a
  // solid under a kinematic body is not moved by the solver.
  request.forDynamicBody = binding.body && !binding.body->kinematic && !collider.IsTrigger();
  binding.shape = ColliderShape{};
  collider.BuildShape(request, binding.shape);
  if (!binding.shape.shape)
    binding.shape.shape = std::make_unique<btCompoundShape>();  // collides with nothing
  binding.shape.shape->setUserPointer(&binding);
  if (binding.body && !collider.IsTrigger()) {
    PlaceInCompound(binding);
  } else {
    PlaceAlone(binding);
  }
}

void PhysicsWorld::PlaceAlone(ColliderBinding& binding) {
  namespace filter = collision_filter;
  const bool trigger = binding.collider->IsTrigger();
  auto object = std::make_unique<btCollisionObject>();
  object->setCollisionShape(binding.shape.shape.get());
  const btTransform pose = ColliderPose(*binding.collider);
  object->setWorldTransform(pose);
  // Bullet stores the interpolation pose separately, and setWorldTransform does not update it.
  object->setInterpolationWorldTransform(pose);
  // Static until code moves it (SyncColliders makes it kinematic then); one that follows a body
  // moves from the start. Either way it stays awake, so two resting colliders still pair.
  object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                           (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
  // Has to follow setCollisionFlags, which replaces the whole flag set. movedByCode outlives
  // Unplace, so a collider that code has moved stays kinematic when its shape is rebuilt.
  if (binding.body || binding.movedByCode) MakeKinematic(*object);
  // PhysicsDispatcher checks this tag before it casts the user pointer to a ColliderBinding, so
  // the two must be set together.
  object->setUserIndex(kColliderObjectTag);
  object->setUserPointer(&binding);
  m_world->addCollisionObject(object.get(), trigger ? filter::kTrigger : filter::kFixed,
                              trigger ? filter::kTriggerMask : filter::kFixedMask);
  // The world holds only a raw pointer, so the binding must keep the object alive until Unplace
  // removes it. A non-null object also tells Unplace that the collider stands alone.
  binding.object = std::move(object);
  // Only triggers reach this point with a body, since Place sends its solids to the compound.
  if (binding.body) binding.body->triggers.push_back(&binding);
}

void PhysicsWorld::PlaceInCompound(ColliderBinding& binding) {
  BodyBinding& body = *binding.body;
  binding.bodyLocal = PoseInBody(*binding.collider, body);
  // The compound does not own its children: the shape stays with the binding and must be removed
  // from the compound before it is freed.
  body.compound->addChildShape(binding.bodyLocal, binding.shape.shape.get());
  body.solids.push_back(&binding);
  CompoundChanged(body);
}

void PhysicsWorld::Unplace(ColliderBinding& binding) {
  if (binding.object) {
    // Must come before the removal, which releases the manifolds used to find the resting bodies.
    WakeBodiesRestingOn(*binding.object);
    m_world->removeCollisionObject(binding.object.get());
    binding.object.reset();
    if (binding.body) EraseValue(binding.body->triggers, &binding);
  } else if (binding.body) {
    BodyBinding& body = *binding.body;
    body.compound->removeChildShape(binding.shape.shape.get());
    EraseValue(body.solids, &binding);
    CompoundChanged(body);
  }
  // Reset last, once the world or the compound has let go of the shape. The binding keeps its slot
  // and serial, ready for Place.
  binding.body = nullptr;
  binding.shape = ColliderShape{};
}

void PhysicsWorld::WakeBodiesRestingOn(const btCollisionObject& object) {
  // Bodies may sleep on a static solid (a kinematic one wakes what it touches every step), so
  // one that goes away, or starts moving, must wake them or they would hang in the air.
  if (!object.isStaticObject() || !object.hasContactResponse()) return;
  // Scans every manifold in the world, so the cost grows with all contacts, not just those of this
  // object.
  for (int i = 0; i < m_dispatcher->getNumManifolds(); ++i) {
    const btPersistentManifold* manifold = m_dispatcher->getManifoldByIndexInternal(i);
    const btCollisionObject* other = manifold->getBody0() == &object   ? manifold->getBody1()
                                     : manifold->getBody1() == &object ? manifold->getBody0()
                                                                       : nullptr;
    // The tag has to be checked before the cast: a lone collider's user pointer is a
    // ColliderBinding, not a BodyBinding.
    if (other && other->getUserIndex() == kBodyObjectTag && !other->isStaticOrKinematicObject()) {
      static_cast<const BodyBinding*>(other->getUserPointer())->body->activate(true);
    }
  }
}

// Place resolves the body again, so this also moves a collider from one body to another. The
// binding and its serial survive, and no pair is ended here.
void PhysicsWorld::Replace(ColliderBinding& binding) {
  Unplace(binding);
  Place(binding);
}

// --- Bodies ----------------------------------------------------------------------------------

void PhysicsWorld::AddBody(Rigidbody& rigidbody) {
  if (rigidbody.Binding()) return;
  auto binding = std::make_unique<BodyBinding>();
  binding->rigidbody = &rigidbody;
  binding->id = rigidbody.GetLiveId();
  binding->index = m_bodies.size();
  // This copy is what the Bullet body was built for; RefreshBody compares it with the current
  // setting to decide on a rebuild.
  binding->kinematic = rigidbody.IsKinematic();
  BodyBinding& body = *binding;
  m_bodies.push_back(std::move(binding));
  CreateBulletBody(body);
  // Must come before AdoptColliders, because ResolveBody accepts only a rigid body that is bound
  // to this world.
  rigidbody.SetBinding(this, &body);
  AdoptColliders(body);
}

void PhysicsWorld::RemoveBody(Rigidbody& rigidbody) {
  BodyBinding* body = rigidbody.Binding();
  if (!body || rigidbody.World() != this) return;
  // Saved while the Bullet body still exists; CreateBulletBody reads the velocities back if the
  // body joins again as dynamic.
  rigidbody.StoreVelocities(FromBullet(body->body->getLinearVelocity()),
                            FromBullet(body->body->getAngularVelocity()));
  // Unbound before the colliders are placed again, so that ResolveBody passes this body over and
  // finds the next one up, or none.
  rigidbody.SetBinding(nullptr, nullptr);
  // Its colliders stay in the world (keeping their pairs), now on another body or none.
  std::vector<ColliderBinding*> carried = body->solids;
  carried.insert(carried.end(), body->triggers.begin(), body->triggers.end());
  // Runs on a copy of the lists, since Unplace erases from the originals, and before the compound
  // it edits is destroyed.
  for (ColliderBinding* collider : carried) Unplace(*collider);
  DestroyBulletBody(*body);
  EraseSlot(m_bodies, body->index);
  for (ColliderBinding* collider : carried) Place(*collider);
}

void PhysicsWorld::RefreshBody(Rigidbody& rigidbody) {
  BodyBinding* body = rigidbody.Binding();
  if (!body || rigidbody.World() != this) return;
  if (body->kinematic != rigidbody.IsKinematic()) {
    // Groups, flags and the shapes Bullet can move all change: build the body again.
    RemoveBody(rigidbody);
    // AddBody makes a new binding and AdoptColliders brings the colliders back. `body` dangles
    // after RemoveBody, hence the return.
    AddBody(rigidbody);
    return;
  }
  ApplyBodySettings(*body);
}

void PhysicsWorld::AdoptColliders(BodyBinding& body) {
  for (Collider* collider : body.rigidbody->Owner().GetComponentsInChildren<Collider>()) {
    ColliderBinding* binding = collider->Binding();
    // Takes only colliders for which this body is now the nearest. If a child object has its own
    // bound body, the colliders below that child resolve to it and stay there.
    if (binding && collider->World() == this && binding->body != &body && ResolveBody(*collider) == &body) {
      Replace(*binding);
    }
  }
}

void PhysicsWorld::CreateBulletBody(BodyBinding& body) {
  namespace filter = collision_filter;
  body.compound = std::make_unique<btCompoundShape>();
  btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, body.compound.get());
  body.body = std::make_unique<btRigidBody>(info);
  body.body->setUserIndex(kBodyObjectTag);
  body.body->setUserPointer(&body);
  const Transform& transform = body.rigidbody->GetTransform();
  body.body->setCenterOfMassTransform(ObjectPose(transform));
  body.syncedStamp = transform.HierarchyStamp();
  // The body was built with mass 0, which Bullet flags as static. The real mass has to be set
  // before addRigidBody, which sorts bodies by that flag as they join.
  ApplyBodySettings(body);
  if (!body.kinematic) {
    body.body->setLinearVelocity(ToBullet(body.rigidbody->Velocity()));
    body.body->setAngularVelocity(ToBullet(body.rigidbody->AngularVelocity()));
  }
  m_world->addRigidBody(body.body.get(), body.kinematic ? filter::kKinematic : filter::kDynamic,
                        body.kinematic ? filter::kKinematicMask : filter::kDynamicMask);
  ApplyBodySettings(body);  // adding a body resets its gravity to the world's
}

void PhysicsWorld::DestroyBulletBody(BodyBinding& body) {
  // The order follows the pointers: the world refers to the body, and the body to the compound.
  m_world->removeRigidBody(body.body.get());
  body.body.reset();
  body.compound.reset();
}

void PhysicsWorld::ApplyBodySettings(BodyBinding& body) {
  const Rigidbody& rigidbody = *body.rigidbody;
  btRigidBody& bullet = *body.body;
  if (body.kinematic) {
    bullet.setCollisionFlags(bullet.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    bullet.setActivationState(DISABLE_DEACTIVATION);
  } else {
    bullet.setCollisionFlags(bullet.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
  }
  if (rigidbody.UseGravity() && !body.kinematic) {
    bullet.setFlags(bullet.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    bullet.setGravity(ToBullet(m_gravity));
  } else {
    // The flag keeps a later setGravity on the Bullet world from overwriting the zero set here.
    bullet.setFlags(bullet.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    bullet.setGravity(btVector3(0, 0, 0));
  }
  bullet.setDamping(0, 0);  // drag is applied by the world, per step (PrepareBodies)
  RefreshMassProperties(body);
  // Wakes a sleeping body so that new settings take effect. A kinematic body keeps
  // DISABLE_DEACTIVATION, which Bullet does not let this call replace.
  bullet.activate(true);
}

void PhysicsWorld::RefreshMassProperties(BodyBinding& body) {
  btCompoundShape& compound = *body.compound;
  btRigidBody& bullet = *body.body;
  compound.recalculateLocalAabb();
  if (body.kinematic) {
    bullet.setMassProps(0, btVector3(0, 0, 0));
  } else {
    // Bullet treats mass 0 as static, so a dynamic body set to 0 gets 0.0001 instead.
    const btScalar mass = std::max(body.rigidbody->Mass(), kMinMass);
    btVector3 inertia(0, 0, 0);
    if (compound.getNumChildShapes() > 0) compound.calculateLocalInertia(mass, inertia);
    // A body without solid colliders still turns: give it the inertia of a small ball.
    const btScalar fallback = btScalar(0.1) * mass;
    // Works axis by axis: with mass 2, any axis whose inertia is zero, negative or NaN becomes 0.2
    // and the others keep the compound's value.
    for (int i = 0; i < 3; ++i) {
      if (!(inertia[i] > 0)) inertia[i] = fallback;
    }
    bullet.setMassProps(mass, inertia);
  }
  // setMassProps changes only the local inertia; the world-space tensor has to be recomputed from
  // it.
  bullet.updateInertiaTensor();
  const btScalar turn = body.rigidbody->FreezeRotation() ? 0 : 1;
  bullet.setAngularFactor(turn);
  // There is no proxy yet on the first call from CreateBulletBody, which comes before the body
  // joins the world.
  if (bullet.getBroadphaseHandle()) m_world->updateSingleAabb(&bullet);
}

void PhysicsWorld::CompoundChanged(BodyBinding& body) {
  RefreshMassProperties(body);
  btRigidBody& bullet = *body.body;
  // Without a proxy the body has no cached pairs to drop.
  if (!bullet.getBroadphaseHandle()) return;
  // Manifold points name compound children by index, which adding or removing a child
  // reshuffles: drop Bullet's cached pair state so that the next step starts afresh.
  m_broadphase->getOverlappingPairCache()->cleanProxyFromPairs(bullet.getBroadphaseHandle(),
                                                               m_dispatcher.get());
  // A sleeping body must react to the shape it gained or lost, for example by falling when its
  // supporting collider is gone.
  bullet.activate(true);
}

}  // namespace engine
