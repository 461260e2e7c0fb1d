#include "engine/asset/JsonAsset.h"

#include <exception>
#include <optional>
#include <string_view>

namespace engine {
namespace {

// The byte offset where nesting first goes deeper than maxDepth, if it does. Brackets inside
// strings do not count. Scanned before parsing so a hostile file never reaches the parser's stack.
std::optional<std::size_t> FindTooDeep(std::string_view text, std::size_t maxDepth) {
  std::size_t depth = 0;
  bool inString = false;
  bool escaped = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) {
        return i;
      }
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;  // unbalanced closers are left for the parser to report
    }
  }
  return std::nullopt;
}

}  // namespace

std::shared_ptr<const JsonAsset> DecodeJsonAsset(const std::string& bytes, const std::string& key,
                                                 std::string& error) {
  const std::string where = "JSON '" + key + "'";
  if (bytes.size() > JsonAsset::kMaxBytes) {
    error = where + " is too large (" + std::to_string(bytes.size()) + " bytes, the limit is " +
            std::to_string(JsonAsset::kMaxBytes) + ")";
    return nullptr;
  }
  if (std::optional<std::size_t> at = FindTooDeep(bytes, JsonAsset::kMaxDepth)) {
    error = where + " nests deeper than " + std::to_string(JsonAsset::kMaxDepth) + " levels (at byte " +
            std::to_string(*at) + ")";
    return nullptr;
  }
  try {
    return std::make_shared<const JsonAsset>(JsonAsset{nlohmann::json::parse(bytes)});
  } catch (const nlohmann::json::exception& parseError) {
    error = where + " is not valid JSON: " + parseError.what();
  } catch (const std::exception& otherError) {
    error = where + " could not be parsed: " + otherError.what();
  }
  return nullptr;
}

}  // namespace engine
