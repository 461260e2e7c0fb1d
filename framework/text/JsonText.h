#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace Orvane {

// Reading and writing the game's small JSON data files. Key order is kept (ordered_json) so that
// files are written with their keys in declaration order. Never throws.
class JsonText {
 public:
  // Data files are a few kilobytes; anything far larger is refused before it is parsed.
  static constexpr std::size_t kMaxBytes = 1024 * 1024;
  // Deeper nesting than any data file has is refused before parsing, so hostile input cannot
  // exhaust the stack of the recursive parser and destructor.
  static constexpr int kMaxDepth = 32;

  // Parses UTF-8 text (a leading byte-order mark is skipped); none with `error` set to the reason
  // (size, depth, or the parser's message with its position) when the text is not one JSON value.
  static std::optional<nlohmann::ordered_json> Parse(std::string_view text, std::string& error);

  // Pretty-printed with four spaces, UTF-8, no byte-order mark; bytes that are not UTF-8 inside
  // strings become U+FFFD rather than failing the whole file.
  static std::string Dump(const nlohmann::ordered_json& value);

  // A JSON integer that fits a 32-bit signed integer; none for any other value (floats included).
  static std::optional<std::int32_t> ToInt32(const nlohmann::ordered_json& value);

  // The value's JSON type for error texts: "an object", "a string", "null", ...
  static std::string Describe(const nlohmann::ordered_json& value);
};

}  // namespace Orvane
