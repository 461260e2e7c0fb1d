/*
 * Turns a JSON file's bytes into a shared read-only document, refusing oversized and over-nested
 * input with two checks that run before the parser allocates anything for it.
 */
#include "engine/asset/JsonAsset.h"

#include "engine/platform/JsonNesting.h"

#include <exception>
#include <optional>
#include <string_view>

namespace engine {
namespace {

}  // namespace

std::shared_ptr<const JsonAsset> DecodeJsonAsset(const std::string& bytes, const std::string& key,
                                                 std::string& error) {
  const std::string where = "JSON '" + key + "'";
  if (bytes.size() > JsonAsset::kMaxBytes) {
    error = where + " is too large (" + std::to_string(bytes.size()) + " bytes, the limit is " +
            std::to_string(JsonAsset::kMaxBytes) + ")";
    return nullptr;
  }
  // FindExcessNesting gives the byte offset where the limit is passed, or npos when the text stays
  // within it, so offset 0 is not mistaken for success.
  if (const std::size_t at = FindExcessNesting(bytes, JsonAsset::kMaxDepth); at != std::string_view::npos) {
    error = where + " nests deeper than " + std::to_string(JsonAsset::kMaxDepth) + " levels (at byte " +
            std::to_string(at) + ")";
    return nullptr;
  }
  try {
    return std::make_shared<const JsonAsset>(JsonAsset{nlohmann::json::parse(bytes)});
  } catch (const nlohmann::json::exception& parseError) {
    // Both handlers fall through to the null return, so a failed parse or allocation leaves a
    // filled error and no exception.
    error = where + " is not valid JSON: " + parseError.what();
  } catch (const std::exception& otherError) {
    error = where + " could not be parsed: " + otherError.what();
  }
  return nullptr;
}

}  // namespace engine
