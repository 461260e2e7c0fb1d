/*
 * Ties the name "PraiseWordManager" to its component type, so that scene data can refer to it.
 */
#include "framework/ui/FrameworkUiComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "framework/ui/PraiseWordManager.h"

namespace Orvane {

void RegisterFrameworkUiComponents(engine::ComponentRegistry& registry) {
  registry.Register<PraiseWordManager>("PraiseWordManager");
}

}  // namespace Orvane
