#pragma once

namespace engine {
class SceneObject;
}

// Shortcuts to effects of the effect registry.
class EffectUtility {
 public:
  // Plays the effect named "Confetti2D" at the origin; the copy, or nullptr when none is
  // registered (or no effect manager is loaded).
  static engine::SceneObject* PlayConfetti();
};
