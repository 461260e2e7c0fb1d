/*
 * Turns a map id into an asset key and, once that template has loaded, into the stage manager's
 * override. The override stays until ClearMapChoice empties it.
 */
#include "app/MapChoice.h"

#include <iostream>

#include <fmt/format.h>

#include "engine/asset/AssetLoader.h"
#include "engine/platform/Log.h"
#include "engine/scene/Prefab.h"
#include "game/maingame/StageManager.h"

namespace app {

std::string MapKey(int mapId) { return fmt::format(fmt::runtime(StageManager::MapPrefabAddress), mapId); }

bool ApplyMapChoice(const std::optional<int>& mapId, engine::AssetLoader& assets) {
  if (!mapId) return true;
  const std::string key = MapKey(*mapId);
  // Loads the template rather than just looking for its file, so one that exists but cannot be
  // loaded also stops the run, before the override is set.
  const engine::AssetRequest<engine::Prefab> request = assets.LoadNow<engine::Prefab>(key);
  if (request.Status() != engine::AssetStatus::Succeeded || !request.Result()) {
    const std::string why = fmt::format("--map {0}: the map cannot be built: {1}", *mapId, request.Error());
    engine::Log::Error("[App] {0}", why);
    std::cerr << "squadsurge: " << why << "\n";  // also under --quiet: the run does not start
    return false;
  }
  StageManager::SetMapOverride(*mapId);
  engine::Log::Info("[App] the main game builds map {0} ({1})", *mapId, key);
  return true;
}

void ClearMapChoice() { StageManager::SetMapOverride(std::nullopt); }

}  // namespace app
