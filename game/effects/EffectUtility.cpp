#include "game/effects/EffectUtility.h"

#include "framework/effect/EffectManager.h"

engine::SceneObject* EffectUtility::PlayConfetti() {
  // Scene data should always carry the manager; without one there is simply nothing to play.
  Orvane::EffectManager* manager = Orvane::EffectManager::Instance();
  return manager ? manager->Play("Confetti2D") : nullptr;
}
