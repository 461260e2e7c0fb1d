#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/scene/BoundCall.h"

namespace engine {

class Component;
class ComponentRegistry;
class ComponentTypeInfo;
class Prefab;
class SceneObject;

// The names and values of a registered enum, in registration order.
struct EnumInfo {
  std::string name;
  std::vector<std::pair<std::string, std::int64_t>> values;

  // The value of a name, or nullopt.
  std::optional<std::int64_t> ValueOf(std::string_view valueName) const;
  // "Easy, Normal, Hard", for error messages.
  std::string NameList() const;
};

// A reference as scene data writes it: a path from the file's roots ("." is the object itself),
// or none; optionally the component type wanted on that object.
struct ReferenceData {
  std::optional<std::string> path;  // nullopt: the null reference
  std::shared_ptr<const ComponentTypeInfo> component;
};

// One call of a bindable event as scene data writes it, checked against the registry.
struct CallData {
  std::string target;  // object path or "."
  std::shared_ptr<const ComponentTypeInfo> component;
  std::shared_ptr<const MethodInfo> method;
  std::optional<EventArg> arg;
};

// What a field parser may look up while it checks a value.
class FieldParseContext {
 public:
  explicit FieldParseContext(const ComponentRegistry& registry) : m_registry(registry) {}

  // A registered enum, or nullptr.
  const EnumInfo* FindEnum(std::type_index type) const;
  // A registered component type by name, or nullptr.
  std::shared_ptr<const ComponentTypeInfo> FindType(std::string_view name) const;

 private:
  const ComponentRegistry& m_registry;
};

// What applying a parsed value to a live component needs: references resolved in the file's
// objects, prefab templates, and a place for errors (which name the file and object).
class FieldResolver {
 public:
  virtual ~FieldResolver() = default;
  // Resolves a reference: true with the object (nullptr for the null reference), or false after
  // reporting why it could not be resolved.
  virtual bool ResolveObject(const ReferenceData& ref, SceneObject*& object) = 0;
  // A prefab template by asset key, or null after reporting why.
  virtual std::shared_ptr<const Prefab> ResolvePrefab(const std::string& key) = 0;
  // Reports a problem with the field being applied.
  virtual void Error(const std::string& message) = 0;
};

// Maps the objects and components of a copied subtree to their copies; anything else maps to itself.
class ReferenceRemap {
 public:
  virtual ~ReferenceRemap() = default;
  virtual SceneObject* Map(SceneObject* original) const = 0;
  virtual Component* Map(Component* original) const = 0;
};

// A registered field of a component type, with its value kind erased.
struct FieldInfo {
  std::string name;
  std::string expected;  // what the data must hold, for error messages: "a number", "[x, y, z]"...

  // Checks a JSON value and converts it to its stored form; false with `error` set when it does not fit.
  std::function<bool(const nlohmann::json& value, const FieldParseContext& context, std::any& stored,
                     std::string& error)>
      parse;
  // Writes a stored value into a component of the type (or a type derived from it).
  std::function<void(Component& component, const std::any& stored, FieldResolver& resolver)> apply;
  // Copies the field between two components of the type, remapping references.
  std::function<void(Component& to, const Component& from, const ReferenceRemap& remap)> copy;
};

}  // namespace engine
