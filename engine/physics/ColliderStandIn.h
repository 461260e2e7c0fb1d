#pragma once

// A dead copy of a collider that left the world, for exits delivered after the original was
// destroyed (its memory may be gone by then). Internal to engine/physics.
#include <memory>

namespace engine {

class Collider;
class SceneObject;

class ColliderStandIn {
 public:
  // Copies the name, tag and trigger flag of `original` (which must still be in memory).
  explicit ColliderStandIn(const Collider& original);
  ~ColliderStandIn();
  ColliderStandIn(const ColliderStandIn&) = delete;
  ColliderStandIn& operator=(const ColliderStandIn&) = delete;

  Collider& Get() const { return *m_collider; }

 private:
  std::unique_ptr<SceneObject> m_object;
  std::unique_ptr<Collider> m_collider;
};

}  // namespace engine
