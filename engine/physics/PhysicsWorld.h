#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Subsystems.h"
#include "engine/physics/RaycastHit.h"

struct btDbvtBroadphase;
class btCollisionObject;
class btDefaultCollisionConfiguration;
class btSequentialImpulseConstraintSolver;

namespace engine {

class BodyBinding;
class Collider;
class ColliderBinding;
class PairTracker;
class PhysicsDispatcher;
class Rigidbody;
class Runtime;
class SteppedWorld;

// A ray length that means "as far as the world goes".
constexpr float kUnlimitedDistance = std::numeric_limits<float>::infinity();

// The physics of a runtime, on a Bullet dynamics world with a dbvt broadphase. The frame loop
// calls Simulate and then DispatchEvents once per fixed step (engine/core/Subsystems.h):
//   - Simulate brings every collider and body whose object moved up to date (position, rotation,
//     lossy scale), advances Bullet by exactly one step, writes dynamic bodies back to their
//     objects and finds the pairs of colliders that really touch (contact points, not bounding
//     boxes).
//   - DispatchEvents tells every live, enabled component of both objects of each pair, in the
//     order the pairs began: triggers get OnTriggerEnter/Stay/Exit with the other collider,
//     solid contacts OnCollisionEnter/Stay/Exit with a Collision. Each pair is notified once per
//     step. Game code never runs inside Bullet.
// Which pairs notify: a pair with a trigger, whatever moves the two (static, code, kinematic or
// dynamic body); two solids only when one belongs to a dynamic body. Colliders of one object or
// one body never pair. A collider that is disabled, deactivated or destroyed leaves the world at
// once and its pairs exit at the next dispatch for the other side only; if it was destroyed, the
// exit carries a dead stand-in with its name and tag. One enabled while overlapping enters at the
// next step.
// Colliders join the world of the current runtime when enabled, so install the world
// (Runtime::SetPhysics, or AttachTo) before objects with colliders are created.
// Cost: a step syncs only the colliders whose object (or an ancestor) changed since the last
// step. A collider without a rigid body is a static object to Bullet until code moves it after
// its first step; from then on it is kinematic. A dynamic body resting on a static collider may
// fall asleep, as Bullet lets it; the collider leaving the world or starting to move wakes it.
// When many static colliders have joined (a scene or prefab load), the broadphase tree of resting
// colliders is rebuilt top-down once they have settled into it; smaller additions are folded in
// by Bullet's incremental optimisation.
class PhysicsWorld : public PhysicsSystem {
 public:
  PhysicsWorld();
  // Takes every collider and body out (they keep working without physics) and uninstalls itself
  // from the current runtime if installed there.
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The physics world installed in the current runtime, or nullptr.
  static PhysicsWorld* Current();
  // Installs this world in `runtime` and adds the colliders and bodies already enabled there.
  void AttachTo(Runtime& runtime);

  // Syncs moved colliders, simulates one step of `step` seconds and collects its pairs.
  void Simulate(double step) override;
  // Delivers the last step's notifications and the exits queued since the last dispatch.
  void DispatchEvents() override;

  // Acceleration of bodies that use gravity; (0, -9.81, 0) unless changed.
  Vec3 Gravity() const { return m_gravity; }
  void SetGravity(const Vec3& gravity);

  // The nearest collider entered by the segment from `origin` along the normalised `direction`
  // for `maxDistance`. A surface exactly at the segment's end counts (the end is inclusive); a
  // collider the ray starts inside is not reported, one whose surface the ray starts on (within
  // 0.1 mm) is hit at distance 0. Colliders are where the last step (or their joining) put
  // them: code that moved them since is seen at the next step. Equal distances go to the
  // collider that joined first. False for no hit, a zero direction or a negative distance.
  bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
               QueryTriggers triggers = QueryTriggers::Collide) const;
  // Every collider the segment enters (one hit each, where it enters), nearest first.
  std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                     QueryTriggers triggers = QueryTriggers::Collide) const;

  // Colliders and rigid bodies currently in the world.
  std::size_t ColliderCount() const { return m_colliders.size(); }
  std::size_t BodyCount() const { return m_bodies.size(); }
  // Pairs of colliders touching as of the last step.
  std::size_t PairCount() const;

  // --- Internal: called by colliders and rigid bodies from their hooks and setters -----------
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  // Leaves and joins again (a change of the trigger flag): pairs exit for both sides and
  // re-enter.
  void RejoinCollider(Collider& collider);
  // Rebuilds the shape after a parameter change, keeping the collider's pairs.
  void RefreshCollider(Collider& collider);
  void AddBody(Rigidbody& rigidbody);
  void RemoveBody(Rigidbody& rigidbody);
  // Applies changed body settings (mass, gravity, kinematic flag...).
  void RefreshBody(Rigidbody& rigidbody);

 private:
  template <class Visitor>
  void ForEachRay(const Vec3& origin, const Vec3& direction, float maxDistance, QueryTriggers triggers,
                  Visitor&& visit) const;
  // Membership (PhysicsWorldMembers.cpp).
  void Place(ColliderBinding& binding);
  void Detach(ColliderBinding& binding);
  void Unplace(ColliderBinding& binding);
  void Replace(ColliderBinding& binding);
  void PlaceInCompound(ColliderBinding& binding);
  void PlaceAlone(ColliderBinding& binding);
  BodyBinding* ResolveBody(const Collider& collider) const;
  void AdoptColliders(BodyBinding& body);
  void CreateBulletBody(BodyBinding& body);
  void DestroyBulletBody(BodyBinding& body);
  void ApplyBodySettings(BodyBinding& body);
  void RefreshMassProperties(BodyBinding& body);
  void CompoundChanged(BodyBinding& body);
  // Stepping (PhysicsWorldStep.cpp).
  void SyncBodies();
  void SyncColliders();
  void SyncMovedCollider(ColliderBinding& binding);
  void SyncCompoundChild(ColliderBinding& binding);
  void RebuildRestingTreeAfterBulkAdds();
  void WakeBodiesRestingOn(const btCollisionObject& object);
  void PrepareBodies(float step);
  void WriteBackBodies();

  std::unique_ptr<btDefaultCollisionConfiguration> m_configuration;
  std::unique_ptr<PhysicsDispatcher> m_dispatcher;
  std::unique_ptr<btDbvtBroadphase> m_broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> m_solver;
  std::unique_ptr<SteppedWorld> m_world;
  std::unique_ptr<PairTracker> m_pairs;
  std::vector<std::unique_ptr<BodyBinding>> m_bodies;
  std::vector<std::unique_ptr<ColliderBinding>> m_colliders;
  std::vector<BodyBinding*> m_bodiesToRefresh;  // compounds changed during a sync
  std::vector<ColliderBinding*> m_movedColliders;  // since the last sync, each once
  std::vector<ColliderBinding*> m_collidersSyncing;  // the moved ones being synced
  std::uint64_t m_steps = 0;
  int m_restingLeavesAtRebuild = 0;
  Vec3 m_gravity{0.0f, -9.81f, 0.0f};
  std::uint64_t m_nextSerial = 1;
  bool m_stepping = false;
};

}  // namespace engine
