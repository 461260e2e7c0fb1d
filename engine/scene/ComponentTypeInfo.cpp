/*
 * Looks up, creates and tests components through two optional callbacks and two lists, one of
 * fields and one of operations. Additions run the same linear search as lookups, so names stay
 * unique within each list and registration order is kept. A callback that was not set gives
 * nullptr or false, because calling an empty std::function would throw.
 */
#include "engine/scene/ComponentTypeInfo.h"

#include "engine/core/Component.h"
#include "engine/platform/Log.h"

namespace engine {

ComponentTypeInfo::ComponentTypeInfo(std::string name, std::type_index type)
    : m_name(std::move(name)), m_type(type) {}

std::unique_ptr<Component> ComponentTypeInfo::Create() const { return m_create ? m_create() : nullptr; }

bool ComponentTypeInfo::IsInstance(const Component& component) const {
  return m_isInstance && m_isInstance(component);
}

std::shared_ptr<const FieldInfo> ComponentTypeInfo::FindField(std::string_view name) const {
  for (const auto& field : m_fields) {
    if (field->name == name) return field;
  }
  return nullptr;
}

std::shared_ptr<const MethodInfo> ComponentTypeInfo::FindMethod(std::string_view name) const {
  for (const auto& method : m_methods) {
    if (method->name == name) return method;
  }
  return nullptr;
}

std::string ComponentTypeInfo::FieldNameList() const {
  std::string names;
  // The separator depends on the text so far, so the first name gets none: two fields give
  // "moveSpeed, _Camera".
  for (const auto& field : m_fields) names += (names.empty() ? "" : ", ") + field->name;
  return names.empty() ? "none" : names;
}

void ComponentTypeInfo::AddField(std::shared_ptr<const FieldInfo> field) {
  // Checked before the move below, while field still owns the object whose name is read.
  if (FindField(field->name)) {
    Log::Error("[ComponentRegistry] \"{0}\" registers the field \"{1}\" twice; the first one is kept", m_name,
               field->name);
    return;
  }
  m_fields.push_back(std::move(field));
}

void ComponentTypeInfo::AddMethod(std::shared_ptr<const MethodInfo> method) {
  if (FindMethod(method->name)) {
    Log::Error("[ComponentRegistry] \"{0}\" registers the operation \"{1}\" twice; the first one is kept",
               m_name, method->name);
    return;
  }
  m_methods.push_back(std::move(method));
}

}  // namespace engine
