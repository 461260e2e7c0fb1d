/*
 * Wraps the JSON library so that failures come back as empty results or error texts instead of
 * exceptions. Parse runs its checks from cheapest to dearest: the length, a scan of the nesting,
 * then the real parse.
 */
#include "framework/text/JsonText.h"

#include "engine/platform/JsonNesting.h"

#include <algorithm>
#include <exception>
#include <limits>

namespace Orvane {
namespace {

}  // namespace

std::optional<nlohmann::ordered_json> JsonText::Parse(std::string_view text, std::string& error) {
  if (text.size() > kMaxBytes) {
    error = "the text is " + std::to_string(text.size()) + " bytes, over the " + std::to_string(kMaxBytes) +
            " byte limit";
    return std::nullopt;
  }
  // npos means that no value goes past the depth limit. This has to run before parse, which is
  // where deep nesting would use up the stack.
  if (engine::FindExcessNesting(text, static_cast<std::size_t>(kMaxDepth)) != std::string_view::npos) {
    error = "the values are nested deeper than " + std::to_string(kMaxDepth) + " levels";
    return std::nullopt;
  }
  try {
    // The last three arguments mean no callback, exceptions on, and comments treated as syntax
    // errors.
    return nlohmann::ordered_json::parse(text.begin(), text.end(), nullptr, true, false);
  } catch (const nlohmann::json::exception& parseError) {
    error = parseError.what();
  } catch (const std::exception& other) {
    error = other.what();
  }
  return std::nullopt;
}

std::string JsonText::Dump(const nlohmann::ordered_json& value) {
  try {
    return value.dump(4, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  } catch (const std::exception&) {
    return {};  // only an allocation failure gets here
  }
}

std::optional<std::int32_t> JsonText::ToInt32(const nlohmann::ordered_json& value) {
  constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  // Unsigned values must be tested first, because is_number_integer is true for them as well. Read
  // as int64, 18446744073709551615 would turn into -1 and pass the range check below. Here
  // 2147483647 is accepted and 2147483648 gives none.
  if (value.is_number_unsigned()) {
    const auto number = value.get<std::uint64_t>();
    if (number > static_cast<std::uint64_t>(kMax)) return std::nullopt;
    return static_cast<std::int32_t>(number);
  }
  if (value.is_number_integer()) {
    const auto number = value.get<std::int64_t>();
    if (number < kMin || number > kMax) return std::nullopt;
    return static_cast<std::int32_t>(number);
  }
  return std::nullopt;
}

// The article is part of the result, so callers can put it straight into a sentence such as "the
// top level is an array, not an object".
std::string JsonText::Describe(const nlohmann::ordered_json& value) {
  switch (value.type()) {
    case nlohmann::ordered_json::value_t::null:
      return "null";
    case nlohmann::ordered_json::value_t::object:
      return "an object";
    case nlohmann::ordered_json::value_t::array:
      return "an array";
    case nlohmann::ordered_json::value_t::string:
      return "a string";
    case nlohmann::ordered_json::value_t::boolean:
      return "a boolean";
    case nlohmann::ordered_json::value_t::number_float:
      return "a floating-point number";
    case nlohmann::ordered_json::value_t::number_integer:
    case nlohmann::ordered_json::value_t::number_unsigned:
      return "an integer";
    default:
      return "a " + std::string(value.type_name());
  }
}

}  // namespace Orvane
