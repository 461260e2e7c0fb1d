#pragma once

#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/SceneAssets.h"
#include "engine/scene/SceneDocument.h"

namespace engine {

class Component;
class Prefab;
class SceneObject;

// Builds live objects from parsed scene data in two passes: first the whole tree (objects and
// components), then every field, so that references can point anywhere in the file. No hook
// runs in between only if the caller has suspended the lifecycle around both passes, which is
// what lets creation hooks see finished fields. Problems are logged and skipped.
class DocumentBuilder {
 public:
  // Nested prefab instances deeper than this are refused (a chain this long is a mistake).
  static constexpr std::size_t kMaxPrefabNesting = 32;
  // Objects one build may create: templates nesting many instances of each other multiply, and a
  // file must not be able to exhaust memory that way.
  static constexpr std::size_t kMaxObjects = 100000;

  explicit DocumentBuilder(PrefabSource prefabs = &SceneAssets::LoadPrefab);

  // Builds the roots of a scene under `parent` (nullptr: at the root of the scene being built,
  // else of the active scene). The document must outlive ApplyFields.
  std::vector<SceneObject*> BuildScene(const SceneDocument& document, SceneObject* parent);
  // Builds a template's root and subtree under `parent`; nullptr when it cannot be built.
  SceneObject* BuildPrefab(const Prefab& prefab, SceneObject* parent);
  // Sets every field of what was built; references are resolved now. Call once, after the builds.
  void ApplyFields();

 private:
  // The objects that paths in one file start from, by the names the file gives them.
  struct Scope {
    std::string source;
    std::vector<std::pair<std::string, SceneObject*>> roots;
  };
  struct PendingField {
    Ref<Component> component;
    SceneObject* owner;
    const FieldData* field;
    const Scope* scope;
    std::string objectPath;
    std::string typeName;
  };
  class Resolver;

  SceneObject* BuildObject(const ObjectData& data, SceneObject* parent, Scope& scope);
  SceneObject* BuildPlain(const ObjectData& data, SceneObject* parent, Scope& scope);
  SceneObject* BuildInstance(const ObjectData& data, SceneObject* parent, Scope& scope);
  SceneObject* BuildTemplateRoot(std::shared_ptr<const Prefab> prefab, SceneObject* parent);
  void ApplyInstanceOverrides(const ObjectData& data, SceneObject& root, Scope& scope);
  void QueueFields(const ComponentData& data, Component& component, const Scope& scope,
                   const std::string& path);
  // Whether `key` may be expanded now; logs the cycle or the nesting limit when not.
  bool CanExpand(const std::string& key, const Scope& scope, const std::string& path);
  void Error(const Scope& scope, const std::string& path, const std::string& message);

  PrefabSource m_prefabs;
  std::deque<Scope> m_scopes;  // stable addresses: pending fields point at them
  std::vector<PendingField> m_pending;
  std::vector<std::string> m_expanding;  // keys of the templates being built, outermost first
  std::vector<std::shared_ptr<const Prefab>> m_keepAlive;
  std::size_t m_objectCount = 0;
};

}  // namespace engine
