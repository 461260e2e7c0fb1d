/*
 * Ties three component classes to the names scene data uses for them, and defines
 * AdjustController's own field list, which exposes `_Adjust` alone.
 */
#include "game/services/ServiceRegistration.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/services/AdjustController.h"
#include "game/services/AppLovinMaxController.h"
#include "game/services/FirebaseController.h"

void AdjustController::Describe(engine::ComponentType<AdjustController>& type) {
  type.Field("_Adjust", &AdjustController::_Adjust);
}

void RegisterServiceComponents(engine::ComponentRegistry& registry) {
  registry.Register<AppLovinMaxController>("AppLovinMaxController");
  registry.Register<FirebaseController>("FirebaseController");
  registry.Register<AdjustController>("AdjustController");
}
