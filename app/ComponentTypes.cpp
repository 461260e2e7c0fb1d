/*
 * Passes one registry through the UI, rendering, physics, client-library, service and game
 * registration functions in turn, so that a parser given this registry afterwards can find their
 * component types by name.
 */
#include "app/ComponentTypes.h"

#include "engine/physics/PhysicsRegistration.h"
#include "engine/render/RenderRegistration.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/sdk/SdkRegistration.h"
#include "engine/ui/UiRegistration.h"
#include "game/GameComponents.h"
#include "game/services/ServiceRegistration.h"

namespace app {

void RegisterGameComponentTypes(engine::ComponentRegistry& registry) {
  engine::RegisterUiComponents(registry);
  engine::RegisterRenderComponents(registry);
  engine::RegisterPhysicsComponents(registry);
  engine::RegisterSdkComponents(registry);
  RegisterServiceComponents(registry);
  RegisterGameComponents(registry);
}

}  // namespace app
