/*
 * Checks the text of a scene or prefab file and turns it into an immutable SceneDocument. The
 * checks run from cheap to costly: size, nesting, JSON syntax, header, then the objects. A failure
 * in the file as a whole goes through Fail and returns null, while problems inside objects are
 * logged by ObjectParser and only raise the document's error count.
 */
#include "engine/scene/SceneParser.h"

#include <nlohmann/json.hpp>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldReading.h"
#include "engine/scene/ObjectParser.h"

namespace engine {
namespace {

using nlohmann::json;

std::shared_ptr<const SceneDocument> Fail(std::string& error, const std::string& source,
                                          const std::string& why) {
  error = source + ": " + why;
  return nullptr;
}

// The header checks: format tag and version. Empty when they are right.
std::string HeaderProblem(const json& document, DocumentKind kind) {
  const char* wanted = FormatTag(kind);
  const auto format = document.find("format");
  if (format == document.end() || !format->is_string()) {
    return std::string("not a scene file: \"format\" must be \"") + wanted + "\"";
  }
  if (format->get<std::string>() != wanted) {
    return "the format is \"" + format->get<std::string>() + "\", expected \"" + wanted + "\"";
  }
  const auto version = document.find("version");
  int number = 0;
  std::string problem;
  if (version == document.end() || !fieldreading::ReadInt(*version, number, problem)) {
    return "\"version\" must be the number " + std::to_string(SceneFileLimits::kVersion);
  }
  if (number != SceneFileLimits::kVersion) {
    return "unsupported version " + std::to_string(number) + " (this build reads version " +
           std::to_string(SceneFileLimits::kVersion) + ")";
  }
  const auto objects = document.find("objects");
  if (objects == document.end() || !objects->is_array()) return "\"objects\" must be a list of objects";
  // Counts the raw entries before any of them is read; whether the single one is usable is checked
  // later.
  if (kind == DocumentKind::Prefab && objects->size() != 1) {
    return "a prefab has exactly one root object, this one has " + std::to_string(objects->size());
  }
  return {};
}

}  // namespace

const char* FormatTag(DocumentKind kind) {
  return kind == DocumentKind::Prefab ? "squadsurge-prefab" : "squadsurge-scene";
}

std::shared_ptr<const SceneDocument> ParseSceneDocument(std::string_view text, const std::string& source,
                                                        DocumentKind kind, const ComponentRegistry& registry,
                                                        std::string& error) {
  if (text.size() > SceneFileLimits::kMaxBytes) {
    return Fail(error, source,
                "the file is too large (" + std::to_string(text.size()) + " bytes, the limit is " +
                    std::to_string(SceneFileLimits::kMaxBytes) + ")");
  }
  // This must pass before the objects are read, because ObjectParser recurses with the nesting. A
  // root object sits at level 3 (file, "objects", object) and each child level adds 2, so a
  // hierarchy 63 objects deep reaches level 127.
  if (const std::size_t at = FindExcessNesting(text, SceneFileLimits::kMaxDepth);
      at != std::string_view::npos) {
    return Fail(error, source,
                "the file nests deeper than " + std::to_string(SceneFileLimits::kMaxDepth) +
                    " levels (at byte " + std::to_string(at) + ")");
  }
  try {
    const json document = json::parse(text.begin(), text.end());
    if (!document.is_object()) return Fail(error, source, "the file must hold one JSON object");
    if (std::string problem = HeaderProblem(document, kind); !problem.empty())
      return Fail(error, source, problem);

    // One parser serves the whole file, so unknown top-level keys and problems inside objects add
    // up in the same ErrorCount().
    ObjectParser parser(source, registry);
    for (const auto& item : document.items()) {
      if (item.key() != "format" && item.key() != "version" && item.key() != "objects") {
        parser.FileError("unknown key \"" + item.key() + "\"; ignored");
      }
    }
    std::vector<ObjectData> roots;
    // Indexing a const json needs the key to exist; HeaderProblem has already made sure that
    // "objects" is there and is a list.
    const json& objects = document["objects"];
    for (std::size_t i = 0; i < objects.size(); ++i) {
      // Roots that Parse refuses are left out, so a scene may end up with fewer roots than
      // entries, or none, and still be returned.
      if (std::optional<ObjectData> root = parser.Parse(objects[i], "", i)) roots.push_back(std::move(*root));
    }
    // The only entry may have been refused above. Prefab::Root() relies on a root being there, so
    // the file is rejected here.
    if (kind == DocumentKind::Prefab && roots.size() != 1)
      return Fail(error, source, "the prefab's root is unusable");
    return std::make_shared<const SceneDocument>(source, kind, std::move(roots), parser.ErrorCount());
  } catch (const json::exception& failure) {
    return Fail(error, source, std::string("not valid JSON: ") + failure.what());
  } catch (const std::exception& failure) {
    return Fail(error, source, std::string("could not be read: ") + failure.what());
  }
}

}  // namespace engine
