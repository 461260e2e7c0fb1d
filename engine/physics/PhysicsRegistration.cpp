// Scene data descriptions of the physics components. Kept here so that the components themselves
// do not depend on the scene module.
#include "engine/physics/PhysicsRegistration.h"

#include <cstdint>
#include <limits>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

// Mesh triangle indices are unsigned; scene data writes them as whole numbers.
template <>
struct FieldTraits<std::uint32_t> : detail::PlainFieldTraits<std::uint32_t> {
  static std::string Expected() { return "a whole number from 0"; }
  // Reads through a signed int, so the largest index that gets in is 2147483647, not the full
  // unsigned range. `out` is written only on success and otherwise keeps its value.
  static bool Parse(const nlohmann::json& value, const FieldParseContext&, std::uint32_t& out,
                    std::string& error) {
    int read = 0;
    if (!fieldreading::ReadInt(value, read, error)) return false;
    // Without this check the cast would wrap: -1 would become 4294967295.
    if (read < 0) {
      error = "expected " + Expected() + ", got " + std::to_string(read);
      return false;
    }
    out = static_cast<std::uint32_t>(read);
    return true;
  }
};

// Fields are bound by member pointer, with no setter involved, and the strings are the keys scene
// data uses. The concrete colliders link to this description through Base<Collider>().
void Collider::Describe(ComponentType<Collider>& type) {
  type.Field("isTrigger", &Collider::m_isTrigger).Field("center", &Collider::m_center);
}

void BoxCollider::Describe(ComponentType<BoxCollider>& type) {
  type.Base<Collider>().Field("size", &BoxCollider::m_size);
}

void SphereCollider::Describe(ComponentType<SphereCollider>& type) {
  type.Base<Collider>().Field("radius", &SphereCollider::m_radius);
}

void CapsuleCollider::Describe(ComponentType<CapsuleCollider>& type) {
  type.Base<Collider>()
      .Field("radius", &CapsuleCollider::m_radius)
      .Field("height", &CapsuleCollider::m_height)
      .Field("direction", &CapsuleCollider::m_direction);
}

// The FieldTraits specialisation for unsigned indices must stay ahead of this function, since C++
// requires a specialisation to be declared before its first use.
void MeshCollider::Describe(ComponentType<MeshCollider>& type) {
  type.Base<Collider>()
      .Field("convex", &MeshCollider::m_convex)
      .Field("vertices", &MeshCollider::m_vertices)
      .Field("triangles", &MeshCollider::m_triangles);
}

void Rigidbody::Describe(ComponentType<Rigidbody>& type) {
  type.Field("mass", &Rigidbody::m_mass)
      .Field("useGravity", &Rigidbody::m_useGravity)
      .Field("isKinematic", &Rigidbody::m_isKinematic)
      .Field("drag", &Rigidbody::m_drag)
      .Field("angularDrag", &Rigidbody::m_angularDrag)
      .Field("freezeRotation", &Rigidbody::m_freezeRotation);
}

// Collider itself is not registered; it only supplies fields to the four shapes. Each string is
// the name scene data gives for the type, so changing one breaks data that uses the old name.
void RegisterPhysicsComponents(ComponentRegistry& registry) {
  registry.Register<BoxCollider>("BoxCollider");
  registry.Register<SphereCollider>("SphereCollider");
  registry.Register<CapsuleCollider>("CapsuleCollider");
  registry.Register<MeshCollider>("MeshCollider");
  registry.Register<Rigidbody>("Rigidbody");
}

}  // namespace engine
