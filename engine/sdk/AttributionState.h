#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// What the desktop attribution stand-in keeps between runs (Services/attribution_state.json):
// the enable switch, or, once the device was forgotten, only that mark.
struct AttributionState {
  bool enabled = true;
  bool forgotten = false;

  // The file holds one small object; anything bigger or deeper is not ours.
  static constexpr std::size_t kMaxBytes = 4 * 1024;
  static constexpr std::size_t kMaxDepth = 8;

  // Reads the file's text; none with `error` set when it is not a JSON object within the limits.
  // Keys that are missing or not booleans keep their defaults.
  static std::optional<AttributionState> FromJson(std::string_view text, std::string& error);
  // The file's text.
  std::string ToJson() const;
};

}  // namespace engine
