#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/TransformObserver.h"

namespace engine {

class SceneObject;

// Placement of a scene object: local position, rotation and scale relative to its parent, and
// the world placement derived from them. Every scene object has exactly one; the hierarchy
// itself (which object owns which) is kept by SceneObject, and the transform reads it.
class Transform {
 public:
  explicit Transform(SceneObject& owner) : m_owner(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& Owner() const { return m_owner; }

  // Local placement (relative to the parent; world placement for a root).
  const Vec3& LocalPosition() const { return m_localPosition; }
  void SetLocalPosition(const Vec3& position);
  const Quat& LocalRotation() const { return m_localRotation; }
  void SetLocalRotation(const Quat& rotation);
  Vec3 LocalEulerAngles() const { return EulerFromQuat(m_localRotation); }
  void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(QuatFromEuler(degrees)); }
  const Vec3& LocalScale() const { return m_localScale; }
  void SetLocalScale(const Vec3& scale);

  // World placement. Scale is the product of the local scales along the chain ("lossy").
  Vec3 Position() const;
  void SetPosition(const Vec3& position);
  Quat Rotation() const;
  void SetRotation(const Quat& rotation);
  Vec3 EulerAngles() const { return EulerFromQuat(Rotation()); }
  void SetEulerAngles(const Vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }
  Vec3 LossyScale() const;

  // Moves by `delta` in world space, or in local axes when `inLocalAxes` is true.
  void Translate(const Vec3& delta, bool inLocalAxes = false);
  // Rotates by Euler angles (degrees) about the object's own local axes.
  void Rotate(const Vec3& degrees);

  // World-space axes of the object.
  Vec3 Forward() const { return Rotation() * Vec3(0, 0, 1); }
  Vec3 Right() const { return Rotation() * Vec3(1, 0, 0); }
  Vec3 Up() const { return Rotation() * Vec3(0, 1, 0); }

  // Local-to-world and world-to-local conversions of points.
  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;
  Mat4 LocalToWorldMatrix() const;

  // Hierarchy, read through the owner.
  Transform* Parent() const;
  // Reparents; keeps the world placement when `keepWorldPlacement`, else the local values.
  void SetParent(Transform* parent, bool keepWorldPlacement = true);
  std::size_t ChildCount() const;
  Transform& GetChild(std::size_t index) const;
  // A direct child by name (active or not), or a "a/b" path walking down the children.
  Transform* Find(std::string_view nameOrPath) const;
  std::size_t SiblingIndex() const;

  // Counter bumped on any change of this transform's own values; lets caches (physics,
  // rendering) skip unchanged objects. Ancestors' changes are not included.
  std::uint64_t ChangeStamp() const { return m_changeStamp; }
  // Newest change stamp up the chain (stamps come from one process-wide counter), so it changes
  // whenever this object or any ancestor moved or was reparented.
  std::uint64_t HierarchyStamp() const;

  // Observers of this transform's world placement (see TransformObserver). Any number; each
  // registered once.
  void AddObserver(TransformObserver& observer);
  void RemoveObserver(TransformObserver& observer);

  // Internal: SceneObject calls this when a subtree holding `count` observers joins (positive)
  // or leaves (negative) this transform's subtree.
  void AdjustObservedBelow(std::int64_t count);
  std::int64_t ObservedBelow() const { return m_observedBelow; }

 private:
  void Touch();
  void NotifyObservers() const;

  // World placement, recomputed only when this object or an ancestor changed since it was taken.
  struct WorldPlacement {
    std::uint64_t stamp = UINT64_MAX;  // HierarchyStamp() it was computed for; MAX: never
    Vec3 position{0.0f};
    Quat rotation = kIdentityRotation;
    Vec3 scale{1.0f};
  };
  const WorldPlacement& World() const;

  SceneObject& m_owner;
  Vec3 m_localPosition{0.0f};
  Quat m_localRotation = kIdentityRotation;
  Vec3 m_localScale{1.0f};
  std::uint64_t m_changeStamp = 0;
  mutable WorldPlacement m_world;
  TransformObserver* m_observers = nullptr;
  std::int64_t m_observedBelow = 0;  // observers of this transform and its descendants
};

}  // namespace engine
