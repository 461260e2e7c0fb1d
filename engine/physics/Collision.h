#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;

// One point of a solid contact, seen from the collider that receives the notification.
struct ContactPoint {
  Vec3 point{0.0f};         // world position, midway between the two surfaces
  Vec3 normal{0.0f};        // unit normal pointing from the other collider towards the receiving one
  float separation = 0.0f;  // signed distance between the surfaces; negative when they overlap
};

// What OnCollisionEnter/Stay/Exit receive about the other side of a solid contact. Exit carries
// no contact points. When the other collider was destroyed before the exit was delivered,
// `collider` and `object` are a dead stand-in that keeps its name, tag and trigger flag
// (IsLive() is false and it has no other components).
struct Collision {
  Collider* collider = nullptr;     // the other collider
  SceneObject* object = nullptr;    // the other collider's object
  Rigidbody* rigidbody = nullptr;   // the other collider's rigid body, or nullptr
  Collider* ownCollider = nullptr;  // the receiving object's collider in this contact
  // Velocity of the other side relative to the receiving side (other minus own), as both
  // bodies moved before the step's solver ran; zero for sides without a rigid body.
  Vec3 relativeVelocity{0.0f};
  std::vector<ContactPoint> contacts;
};

}  // namespace engine
