#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

// One row of the stage table: which map to build for a stage.
class StageDataInfo {
 public:
  std::int32_t stageId = 0;  // the stage this row describes
  std::int32_t mapId = 0;    // the map built for that stage

  // Reads {"stageId": n, "mapId": n}; both keys are required 32-bit integers, other keys are ignored.
  // None with `error` naming `path` and the key when the row is not such an object.
  static std::optional<StageDataInfo> FromJson(const nlohmann::ordered_json& row, const std::string& path,
                                               std::string& error);
  // The row as {"stageId": n, "mapId": n}.
  nlohmann::ordered_json ToJson() const;

  bool operator==(const StageDataInfo&) const = default;
};
