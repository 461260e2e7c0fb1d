#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/UserDataInfo.h"

// The user-data file's text: one indented object with UserDataInfo's six keys in declaration
// order. Pure functions of the text (no files, no logging), so they can be fuzzed on their own.
class UserDataJson {
 public:
  // The record in a JSON object. A missing key leaves its field at 0, false or the empty string
  // (not the reset default) and unknown keys are ignored; a wrongly typed value counts as missing,
  // with a line in `problems` naming the key.
  static UserDataInfo FromJson(const nlohmann::ordered_json& object, std::vector<std::string>& problems);
  // The record as a JSON object, keys in declaration order.
  static nlohmann::ordered_json ToJson(const UserDataInfo& record);

  // Reads file text; none with `error` set when it is not a JSON object (bad JSON, another type,
  // too large or too deep). Field problems as in FromJson.
  static std::optional<UserDataInfo> Read(std::string_view text, std::vector<std::string>& problems,
                                          std::string& error);
  // The record as indented file text.
  static std::string Write(const UserDataInfo& record);
};
