#include "game/gameplay/StageObjectComponents.h"

#include "engine/scene/ComponentRegistry.h"

void RegisterStageObjectComponents(engine::ComponentRegistry& registry) { (void)registry; }
