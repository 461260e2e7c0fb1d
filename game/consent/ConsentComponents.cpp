#include "game/consent/ConsentComponents.h"

#include "engine/scene/ComponentRegistry.h"

void RegisterConsentComponents(engine::ComponentRegistry& registry) { (void)registry; }
