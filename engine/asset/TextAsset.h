#pragma once

#include <memory>
#include <string>

namespace engine {

// A file's bytes as they are (no decoding, no newline conversion).
struct TextAsset {
  std::string text;
};

// Built-in decoder of TextAsset: never fails.
std::shared_ptr<const TextAsset> DecodeTextAsset(const std::string& bytes, const std::string& key,
                                                 std::string& error);

}  // namespace engine
