/*
 * Exposes the private friendList to scene data under that name.
 */
#include "game/gameplay/MergeController.h"

#include "engine/scene/ComponentRegistry.h"

void MergeController::Describe(engine::ComponentType<MergeController>& type) {
  type.Field("friendList", &MergeController::friendList);
}
