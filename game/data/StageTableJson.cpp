/*
 * Turns stage table text into rows and back through the shared list wrapper. Reading parses the
 * text first, then converts the list, and either step can end it with its own error and no rows.
 */
#include "game/data/StageTableJson.h"

#include <utility>

#include "framework/text/JsonText.h"
#include "framework/text/ListSerialization.h"

std::optional<std::vector<StageDataInfo>> StageTableJson::Read(std::string_view text, std::string& error) {
  std::optional<nlohmann::ordered_json> json = Orvane::JsonText::Parse(text, error);
  if (!json) return std::nullopt;
  std::optional<Orvane::ListSerialization<StageDataInfo>> table =
      Orvane::ListSerialization<StageDataInfo>::FromJson(*json, error);
  if (!table) return std::nullopt;
  return std::move(table->ToList());
}

std::string StageTableJson::Write(const std::vector<StageDataInfo>& rows) {
  return Orvane::JsonText::Dump(Orvane::ListSerialization<StageDataInfo>(rows).ToJson());
}
