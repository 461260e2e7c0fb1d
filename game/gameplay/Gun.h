#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/PrefabRef.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
template <class T>
class ComponentType;
}

class FriendCollider;

// The gun model of one level of a squad member ("Lv{0}" child). It relays the member's contact
// queries to the collider object under it and fires bullets when the member's timer runs out.
// A gun whose `collider` is unset answers false to every query.
class Gun : public engine::Component {
 public:
  // Another member touched this gun's collider.
  bool PlayerHit() const;
  // The collider entered "MergeStartArea".
  bool MergeAreaHit() const;
  // A level-up gate reported the collider.
  bool LevelUpGate() const;
  // The collider touched an ordinary enemy block.
  bool EnemyHit() const;
  // The collider touched a goal block.
  bool GoalBlockHit() const;
  // Forgets the recorded contact.
  void ColliderStatusClear();
  // World position of the muzzle marker (the gun's own position when none is set).
  engine::Vec3 BulletShotPosition() const;
  // Fires one bullet with the member's bullet power: copy, recoil, shell casing, rotating part.
  void Shoot(float bulletPower);

  // Registers the fields scene data may set.
  static void Describe(engine::ComponentType<Gun>& type);

 private:
  // Copies the bullet template at the top level and places it at the muzzle.
  void FireBullet(float bulletPower);
  // Tilts the gun back and returns it, 0.1 s each way.
  void PlayRecoil();
  // Throws out a shell casing that lives 1 s.
  void ThrowShellCase();
  // Turns the rotating part a further 10° about its local x axis.
  void TurnRotateObject();

  engine::Ref<FriendCollider> collider;
  engine::Ref<engine::SceneObject> bulletShotLocate;
  engine::PrefabRef bullet;
  engine::Ref<engine::SceneObject> rotateObject;
  engine::PrefabRef shellCasePrefab;
  engine::Vec3 rotateObjectAngles{0.0f};
  engine::TweenHandle m_recoilTween;
};
