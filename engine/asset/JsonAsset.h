#pragma once

#include <cstddef>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

// A parsed JSON document.
struct JsonAsset {
  nlohmann::json value;

  // Deepest nesting of arrays and objects accepted; deeper documents are refused before parsing.
  static constexpr std::size_t kMaxDepth = 64;
  // Largest document accepted, in bytes.
  static constexpr std::size_t kMaxBytes = 8 * 1024 * 1024;
};

// Built-in decoder of JsonAsset. Fails (null, error naming the key and the reason) on a document
// that is too large, nests too deeply or is not valid JSON; never throws.
std::shared_ptr<const JsonAsset> DecodeJsonAsset(const std::string& bytes, const std::string& key,
                                                 std::string& error);

}  // namespace engine
