#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/StageDataInfo.h"

// The stage table's file text: {"_SerializeList": [{"stageId": n, "mapId": n}, ...]}. Pure
// functions of the text (no files, no logging), so they can be fuzzed on their own.
class StageTableJson {
 public:
  // The rows in file order; none with `error` saying what is wrong (bad JSON, a missing list,
  // a bad row, too large or too deep).
  static std::optional<std::vector<StageDataInfo>> Read(std::string_view text, std::string& error);
  // The rows as an indented table file.
  static std::string Write(const std::vector<StageDataInfo>& rows);
};
