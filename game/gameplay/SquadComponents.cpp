#include "game/gameplay/SquadComponents.h"

#include "engine/scene/ComponentRegistry.h"

void RegisterSquadComponents(engine::ComponentRegistry& registry) { (void)registry; }
