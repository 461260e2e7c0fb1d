#pragma once

// Broadphase groups and masks of the physics world. Internal to engine/physics.
//
// Bullet's default filter puts static and kinematic objects in one group that never pairs with
// itself, which would keep a gate (static trigger) from ever seeing a unit moved by code. Our
// groups instead say what each kind of collider needs to meet:
//   - triggers meet everything (any mix of static, code-moved and dynamic);
//   - dynamic bodies meet everything;
//   - fixed solids (no rigid body, static or moved by code) and kinematic bodies meet only
//     triggers and dynamic bodies: two of them touching produce no events, so pairing them
//     would only cost time.
namespace engine::collision_filter {

constexpr int kFixed = 1 << 0;
constexpr int kKinematic = 1 << 1;
constexpr int kDynamic = 1 << 2;
constexpr int kTrigger = 1 << 3;
constexpr int kEverything = kFixed | kKinematic | kDynamic | kTrigger;

constexpr int kFixedMask = kDynamic | kTrigger;
constexpr int kKinematicMask = kDynamic | kTrigger;
constexpr int kDynamicMask = kEverything;
constexpr int kTriggerMask = kEverything;

}  // namespace engine::collision_filter
