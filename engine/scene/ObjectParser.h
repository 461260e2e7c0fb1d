#pragma once

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "engine/scene/SceneDocument.h"

namespace engine {

class ComponentRegistry;

// Reads the object entries of one file into ObjectData, checking components and fields against
// the registry. Every problem is logged (naming the file and the object path) and skipped, so a
// designer sees them all in one run. Recursion follows the file's nesting, which the caller has
// capped before parsing.
class ObjectParser {
 public:
  ObjectParser(std::string source, const ComponentRegistry& registry);

  // Reads one entry of "objects" or "children"; nullopt (after logging) when it is not an object.
  std::optional<ObjectData> Parse(const nlohmann::json& value, const std::string& parentPath,
                                  std::size_t index);
  // Logs a problem of the file as a whole (no object path).
  void FileError(const std::string& message);
  // How many problems were logged.
  std::size_t ErrorCount() const { return m_errorCount; }

 private:
  void Error(const std::string& path, const std::string& message);
  void ReadPlacement(const nlohmann::json& value, ObjectData& object);
  void ReadComponents(const nlohmann::json& value, ObjectData& object);
  void ReadOverrides(const nlohmann::json& value, ObjectData& object);
  void ReadChildren(const nlohmann::json& value, ObjectData& object);
  std::optional<ComponentData> ReadComponent(const nlohmann::json& value, const std::string& path,
                                             std::size_t index);
  void ReadFields(const nlohmann::json& fields, const std::string& path, ComponentData& component);

  std::string m_source;
  const ComponentRegistry& m_registry;
  FieldParseContext m_context;
  std::size_t m_errorCount = 0;
};

}  // namespace engine
