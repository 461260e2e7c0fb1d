#pragma once

namespace engine {

class Transform;

// Told when the world placement of a transform may have changed: its own local values, or an
// ancestor's, were set, or it was reparented. Lets caches (physics) visit only what moved
// instead of checking every object each step. Register with Transform::AddObserver and
// unregister before the observer or the transform goes away.
class TransformObserver {
 public:
  // Runs inside the setter: record the change, do nothing that moves objects.
  virtual void OnTransformChanged() = 0;

 protected:
  TransformObserver() = default;
  ~TransformObserver() = default;
  TransformObserver(const TransformObserver&) = delete;
  TransformObserver& operator=(const TransformObserver&) = delete;

 private:
  friend class Transform;
  TransformObserver* m_nextObserver = nullptr;
};

}  // namespace engine
