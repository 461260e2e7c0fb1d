/*
 * Binds the effect template and manager types to the name strings that scene data uses for them.
 */
#include "framework/effect/EffectComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "framework/effect/EffectManager.h"
#include "framework/effect/EffectResource.h"

namespace Orvane {

void RegisterEffectComponents(engine::ComponentRegistry& registry) {
  registry.Register<EffectResource>("EffectResource");
  registry.Register<EffectManager>("EffectManager");
}

}  // namespace Orvane
