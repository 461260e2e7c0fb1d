/*
 * Holds the registered component types and enums and answers lookups by name or C++ type. The
 * Register template asks Existing first and calls Add only for a new, unrefused type.
 * FieldParseContext forwards its lookups here, so field parsers see the same registrations.
 */
#include "engine/scene/ComponentRegistry.h"

#include "engine/platform/Log.h"

namespace engine {

ComponentRegistry& ComponentRegistry::Shared() {
  // Built on the first call, so it is ready however early a module registers.
  static ComponentRegistry registry;
  return registry;
}

std::shared_ptr<const ComponentTypeInfo> ComponentRegistry::Find(std::string_view name) const {
  for (const auto& type : m_types) {
    if (type->Name() == name) return type;
  }
  return nullptr;
}

std::shared_ptr<const ComponentTypeInfo> ComponentRegistry::Find(std::type_index type) const {
  for (const auto& entry : m_types) {
    if (entry->Type() == type) return entry;
  }
  return nullptr;
}

const EnumInfo* ComponentRegistry::FindEnum(std::type_index type) const {
  const auto found = m_enums.find(type);
  // The registry keeps ownership, so callers must not delete the result.
  return found == m_enums.end() ? nullptr : found->second.get();
}

std::vector<std::string> ComponentRegistry::TypeNames() const {
  std::vector<std::string> names;
  names.reserve(m_types.size());
  for (const auto& type : m_types) names.push_back(type->Name());
  return names;
}

// A null result has two meanings, told apart by refused: false means name and type are both free,
// true means one is taken. With Player registered as "Player", asking for "Hero" with the same
// type is refused, while the identical pair returns its entry.
std::shared_ptr<ComponentTypeInfo> ComponentRegistry::Existing(const std::string& name, std::type_index type,
                                                               bool& refused) const {
  refused = false;
  for (const auto& entry : m_types) {
    const bool sameName = entry->Name() == name;
    const bool sameType = entry->Type() == type;
    if (sameName && sameType) return entry;
    if (sameName || sameType) {
      Log::Error("[ComponentRegistry] cannot register \"{0}\": {1} is already registered as \"{2}\"", name,
                 sameName ? "that name" : "that type", entry->Name());
      refused = true;
      return nullptr;
    }
  }
  return nullptr;
}

// Appending keeps registration order, which TypeNames reports.
void ComponentRegistry::Add(std::shared_ptr<ComponentTypeInfo> type) { m_types.push_back(std::move(type)); }

void ComponentRegistry::AddEnum(std::type_index type, EnumInfo info) {
  // Registering an enum type again replaces its earlier names.
  m_enums[type] = std::make_shared<const EnumInfo>(std::move(info));
}

// The match is case-sensitive, and the first entry wins if a name appears twice.
std::optional<std::int64_t> EnumInfo::ValueOf(std::string_view valueName) const {
  for (const auto& [entryName, value] : values) {
    if (entryName == valueName) return value;
  }
  return std::nullopt;
}

std::string EnumInfo::NameList() const {
  std::string names;
  // The separator goes before every name but the first, as in "Easy, Hard"; no values give an
  // empty string.
  for (const auto& [entryName, value] : values) names += (names.empty() ? "" : ", ") + entryName;
  return names;
}

const EnumInfo* FieldParseContext::FindEnum(std::type_index type) const { return m_registry.FindEnum(type); }

std::shared_ptr<const ComponentTypeInfo> FieldParseContext::FindType(std::string_view name) const {
  return m_registry.Find(name);
}

}  // namespace engine
