#pragma once

namespace engine {

class ComponentRegistry;

// Registers the physics components for scene data: "BoxCollider", "SphereCollider",
// "CapsuleCollider", "MeshCollider" and "Rigidbody", with their fields (see each type's
// Describe).
void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace engine
