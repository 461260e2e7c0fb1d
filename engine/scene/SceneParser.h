#pragma once

#include "engine/platform/JsonNesting.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/SceneDocument.h"

namespace engine {

class ComponentRegistry;

// What a scene or prefab file may be, checked before parsing so that a hostile file can neither
// exhaust memory nor reach the parser's stack.
struct SceneFileLimits {
  static constexpr std::size_t kMaxBytes = 8 * 1024 * 1024;
  // Nesting of JSON arrays and objects; a hierarchy level takes two (the "children" list and the object).
  static constexpr std::size_t kMaxDepth = 128;
  static constexpr int kVersion = 1;
};

// Reads a scene or prefab file. Returns null with `error` (naming the file and the reason) when
// the file as a whole cannot be used: too large, nested too deeply, not JSON, a wrong "format" or
// "version", a prefab without exactly one root. Problems inside objects are logged with
// Log::Error, naming the file and the object path, and skipped. Never throws. Safe on any thread
// once registration is over.
std::shared_ptr<const SceneDocument> ParseSceneDocument(std::string_view text, const std::string& source,
                                                        DocumentKind kind, const ComponentRegistry& registry,
                                                        std::string& error);


}  // namespace engine
