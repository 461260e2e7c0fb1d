#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "framework/sound/PhoneVibrate.h"

namespace engine {
template <class T>
class ComponentType;
class SceneObject;
}  // namespace engine

// Money lying on the stage (tag "Money"), collected when a member's collider touches it.
class Money : public engine::Component {
 public:
  // Collects the money: dollar-bill burst, a short vibration, and the money is removed.
  void GetEffect();

  // Registers the type for scene data (it has no fields).
  static void Describe(engine::ComponentType<Money>& type);

  // Where the pickup pulse goes: SoundUtility::PlayVibrate, unless a test listens in (nullptr
  // goes back to it).
  using Vibrator = void (*)(Orvane::PhoneVibrate::VibrateType type);
  static void SetVibrator(Vibrator vibrator);

 private:
  static inline Vibrator s_vibrator = nullptr;
};

// Loads the template `key` through the runtime's asset loader, waiting for it, and places a copy
// at the top level at world `position`, turned by the Euler angles `angles`, with local `scale`;
// its particle systems are played when `playParticles`. The hit effects and money drops of the
// stage come from here. nullptr, with an error naming the key and `requester` (the object that
// asked), when the template cannot be had.
engine::SceneObject* SpawnStageCopy(const engine::SceneObject& requester, const std::string& key,
                                    engine::Vec3 position, engine::Vec3 angles, engine::Vec3 scale,
                                    bool playParticles);
