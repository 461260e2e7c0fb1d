#pragma once

#include <functional>

namespace engine {

// Functions that run at every app start, after the runtime is up and before the first scene's
// objects are created (the game's "before the first scene" start-up stage). They are registered
// once per process; a process normally starts the app once, tests start it many times.
class StartupHooks {
 public:
  static void Register(std::function<void()> hook);
  // Runs every registered hook, in registration order; the app calls it once per start.
  static void Run();
};

}  // namespace engine
