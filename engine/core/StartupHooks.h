#pragma once

#include <functional>

namespace engine {

// Functions that run once per process, after the runtime is up and before the first scene's
// objects are created (the game's "before the first scene" start-up stage).
class StartupHooks {
 public:
  static void Register(std::function<void()> hook);
  // Runs every registered hook once, in registration order; later calls do nothing.
  static void RunOnce();
  // Forgets the hooks and the ran flag (tests).
  static void ResetForTests();
};

}  // namespace engine
