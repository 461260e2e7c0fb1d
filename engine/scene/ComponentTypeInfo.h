#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/scene/BoundCall.h"
#include "engine/scene/FieldInfo.h"

namespace engine {

class Component;

// A registered component type with its C++ type erased: its name in scene data, how to make
// one, its fields and the operations events may call. Immutable once registration is over, so
// loaders on worker threads may read it.
class ComponentTypeInfo {
 public:
  ComponentTypeInfo(std::string name, std::type_index type);
  virtual ~ComponentTypeInfo() = default;
  ComponentTypeInfo(const ComponentTypeInfo&) = delete;
  ComponentTypeInfo& operator=(const ComponentTypeInfo&) = delete;

  // The name scene data uses ("Player").
  const std::string& Name() const { return m_name; }
  // The C++ type registered under that name.
  std::type_index Type() const { return m_type; }
  // A new component of this type with its hook mask set; nullptr for an abstract type.
  std::unique_ptr<Component> Create() const;
  // Whether a component is of this type or of a type derived from it.
  bool IsInstance(const Component& component) const;

  // A field by name (inherited ones included), or nullptr.
  std::shared_ptr<const FieldInfo> FindField(std::string_view name) const;
  const std::vector<std::shared_ptr<const FieldInfo>>& Fields() const { return m_fields; }
  // An operation by name, or nullptr.
  std::shared_ptr<const MethodInfo> FindMethod(std::string_view name) const;
  const std::vector<std::shared_ptr<const MethodInfo>>& Methods() const { return m_methods; }
  // "moveSpeed, _Camera", for error messages.
  std::string FieldNameList() const;

 protected:
  // Adds a field; a second field of the same name is refused with an error log.
  void AddField(std::shared_ptr<const FieldInfo> field);
  // Adds an operation; a second one of the same name is refused with an error log.
  void AddMethod(std::shared_ptr<const MethodInfo> method);
  void SetFactory(std::function<std::unique_ptr<Component>()> create) { m_create = std::move(create); }
  void SetInstanceTest(std::function<bool(const Component&)> test) { m_isInstance = std::move(test); }

 private:
  std::string m_name;
  std::type_index m_type;
  std::function<std::unique_ptr<Component>()> m_create;
  std::function<bool(const Component&)> m_isInstance;
  std::vector<std::shared_ptr<const FieldInfo>> m_fields;
  std::vector<std::shared_ptr<const MethodInfo>> m_methods;
};

}  // namespace engine
