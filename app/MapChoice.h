#pragma once

#include <optional>
#include <string>

namespace engine {
class AssetLoader;
}

namespace app {

// The asset key of a map id ("Map/Map_3.prefab"), after the stage manager's pattern.
std::string MapKey(int mapId);

// Applies --map: checks that the map's template loads and has the stage manager build it instead
// of stage 0's. False, after logging why, when the template cannot be had, so that a run does
// not start on a map that was never there. Nothing to do (true) without a map id.
bool ApplyMapChoice(const std::optional<int>& mapId, engine::AssetLoader& assets);

// Undoes ApplyMapChoice (the choice is process-wide).
void ClearMapChoice();

}  // namespace app
