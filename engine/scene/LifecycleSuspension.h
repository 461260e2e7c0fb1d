#pragma once

#include "engine/core/Lifecycle.h"

namespace engine {

// Holds creation hooks back for a scope: they run, in order, when the last suspension ends
// (also when the scope is left by an exception).
class LifecycleSuspension {
 public:
  explicit LifecycleSuspension(Lifecycle& lifecycle) : m_lifecycle(lifecycle) { m_lifecycle.Suspend(); }
  ~LifecycleSuspension() { m_lifecycle.Resume(); }
  LifecycleSuspension(const LifecycleSuspension&) = delete;
  LifecycleSuspension& operator=(const LifecycleSuspension&) = delete;

 private:
  Lifecycle& m_lifecycle;
};

}  // namespace engine
