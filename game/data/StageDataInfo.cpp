/*
 * Converts one stage row between JSON and its two ids, stopping at the first fault with a message
 * that starts with the row's path.
 */
#include "game/data/StageDataInfo.h"

#include "framework/text/JsonText.h"

namespace {

// A required integer key of a row. A missing id is an error rather than 0: a row that silently
// became stage 0 or map 0 would build the wrong stage.
bool ReadId(const nlohmann::ordered_json& row, const char* key, const std::string& path, std::int32_t& out,
            std::string& error) {
  const auto found = row.find(key);
  if (found == row.end()) {
    error = path + ": \"" + key + "\" is missing";
    return false;
  }
  std::optional<std::int32_t> value = Orvane::JsonText::ToInt32(*found);
  if (!value) {
    // Separates a number that is too large from a wrong type: 3000000000 is an integer but exceeds
    // 2147483647, so it is reported as out of range, while text is reported by its type.
    const std::string what = found->is_number_integer()
                                 ? std::string("outside the 32-bit range")
                                 : Orvane::JsonText::Describe(*found) + ", not an integer";
    error = path + ": \"" + key + "\" is " + what;
    return false;
  }
  out = *value;
  return true;
}

}  // namespace

std::optional<StageDataInfo> StageDataInfo::FromJson(const nlohmann::ordered_json& row,
                                                     const std::string& path, std::string& error) {
  if (!row.is_object()) {
    error = path + " is " + Orvane::JsonText::Describe(row) + ", not an object";
    return std::nullopt;
  }
  StageDataInfo info;
  // stageId is checked first, so a row lacking both keys reports only stageId.
  if (!ReadId(row, "stageId", path, info.stageId, error)) return std::nullopt;
  if (!ReadId(row, "mapId", path, info.mapId, error)) return std::nullopt;
  return info;
}

nlohmann::ordered_json StageDataInfo::ToJson() const {
  // ordered_json keeps insertion order, so stageId is written before mapId.
  nlohmann::ordered_json row = nlohmann::ordered_json::object();
  row["stageId"] = stageId;
  row["mapId"] = mapId;
  return row;
}
