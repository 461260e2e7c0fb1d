#include "game/maingame/MainGameComponents.h"

#include "engine/scene/ComponentRegistry.h"

void RegisterMainGameComponents(engine::ComponentRegistry& registry) { (void)registry; }
