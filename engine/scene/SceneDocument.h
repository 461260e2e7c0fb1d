#pragma once

#include <any>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/ComponentTypeInfo.h"
#include "engine/scene/FieldInfo.h"

namespace engine {

// The two kinds of file: a scene (any number of roots) and a prefab template (one root).
enum class DocumentKind { Scene, Prefab };

// The "format" tag of a kind: "squadsurge-scene" or "squadsurge-prefab".
const char* FormatTag(DocumentKind kind);

// A field value as the data gives it, already checked against the registered field.
struct FieldData {
  std::shared_ptr<const FieldInfo> field;
  std::any value;
};

// A component as the data gives it (or, on a prefab instance, the overrides of one).
struct ComponentData {
  std::shared_ptr<const ComponentTypeInfo> type;
  std::vector<FieldData> fields;
};

// One object of a file, or an instance of a prefab template when `prefabKey` is set. What the
// data leaves out stays unset: defaults (or the template's values) apply when it is built.
struct ObjectData {
  std::string path;  // in its file, for error messages ("Canvas/Restart")
  std::string prefabKey;
  std::optional<std::string> name;
  std::optional<std::string> tag;
  std::optional<bool> active;
  std::optional<Vec3> position;
  std::optional<Quat> rotation;
  std::optional<Vec3> scale;
  std::vector<ComponentData> components;  // an instance's overrides of its root's components
  std::vector<ObjectData> children;       // an instance's children are added to the template's

  bool IsPrefabInstance() const { return !prefabKey.empty(); }
  // The name the object gets when built; `fallback` is used when the data gives none.
  const std::string& NameOr(const std::string& fallback) const { return name ? *name : fallback; }
};

// The parsed and checked content of one scene or prefab file. Immutable once made; it keeps the
// registry's type entries alive, so it stays valid after the registry is gone.
class SceneDocument {
 public:
  SceneDocument(std::string source, DocumentKind kind, std::vector<ObjectData> roots, std::size_t errorCount)
      : m_source(std::move(source)), m_kind(kind), m_roots(std::move(roots)), m_errorCount(errorCount) {}

  // The file (asset key) it was read from, as errors name it.
  const std::string& Source() const { return m_source; }
  DocumentKind Kind() const { return m_kind; }
  const std::vector<ObjectData>& Roots() const { return m_roots; }
  // How many problems were logged and skipped while reading it.
  std::size_t ErrorCount() const { return m_errorCount; }

 private:
  std::string m_source;
  DocumentKind m_kind;
  std::vector<ObjectData> m_roots;
  std::size_t m_errorCount;
};

}  // namespace engine
