/*
 * Ties the squad's four component classes to the strings that the registry will know them by, with
 * one Register call per class.
 */
#include "game/gameplay/SquadComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/gameplay/Friend.h"
#include "game/gameplay/FriendCollider.h"
#include "game/gameplay/MergeController.h"
#include "game/gameplay/Player.h"

void RegisterSquadComponents(engine::ComponentRegistry& registry) {
  registry.Register<Player>("Player");
  registry.Register<Friend>("Friend");
  registry.Register<FriendCollider>("FriendCollider");
  registry.Register<MergeController>("MergeController");
}
