/*
 * Turns the text of the attribution state file into a state and back. Reading checks the size,
 * then the nesting, then that the parsed value is an object; each refusal sets error and returns
 * nothing.
 */
#include "engine/sdk/AttributionState.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "engine/platform/JsonNesting.h"

namespace engine {
namespace {

using nlohmann::json;

void ReadFlag(const json& object, const char* key, bool& out) {
  if (auto found = object.find(key); found != object.end() && found->is_boolean()) out = *found;
}

}  // namespace

std::optional<AttributionState> AttributionState::FromJson(std::string_view text, std::string& error) {
  if (text.size() > kMaxBytes) {
    error = fmt::format("{0} bytes, over the {1} byte limit", text.size(), kMaxBytes);
    return std::nullopt;
  }
  // Checked on the raw text, before the parser gets to see it.
  if (FindExcessNesting(text, kMaxDepth) != std::string_view::npos) {
    error = fmt::format("nested deeper than {0} levels", kMaxDepth);
    return std::nullopt;
  }
  // With exceptions off, broken text gives a discarded value, which is not an object, so the check
  // below covers it too.
  const json parsed = json::parse(text.begin(), text.end(), nullptr, false);
  if (!parsed.is_object()) {
    error = "not a JSON object";
    return std::nullopt;
  }
  AttributionState state;
  ReadFlag(parsed, "enabled", state.enabled);
  ReadFlag(parsed, "forgotten", state.forgotten);
  return state;
}

std::string AttributionState::ToJson() const {
  // After forgetting, the mark is all that is kept.
  const json state = forgotten ? json{{"forgotten", true}} : json{{"enabled", enabled}};
  return state.dump();
}

}  // namespace engine
