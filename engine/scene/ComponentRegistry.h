#pragma once

#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/platform/Log.h"
#include "engine/scene/ComponentTypeInfo.h"
#include "engine/scene/FieldTraits.h"

namespace engine {

class ComponentRegistry;

template <class T>
class ComponentType;

// A component type that describes its own fields:
//   static void Describe(engine::ComponentType<Player>& type) {
//     type.Field("moveSpeed", &Player::m_moveSpeed).Method("OnRestart", &Player::OnRestart);
//   }
// Describe must be public (or the registry cannot see it and registers no fields).
template <class T>
concept SelfDescribing = requires(ComponentType<T>& type) {
  T::Describe(type);
};

// The typed side of a registered component type: fluent registration of fields and operations.
template <class T>
class ComponentType : public ComponentTypeInfo {
 public:
  ComponentType(std::string name, ComponentRegistry& registry);

  // Registers an editor-set field; `member` may be declared by T or one of its bases.
  template <class V, class C>
  ComponentType& Field(std::string name, V C::*member);
  // Registers an operation that events may call: void() or void(bool / int / float / std::string).
  template <class C>
  ComponentType& Method(std::string name, void (C::*method)());
  template <class C, class A>
  ComponentType& Method(std::string name, void (C::*method)(A));
  // Shares the fields and operations of a base class B: B's registered descriptors when B is
  // registered, else those of B::Describe. Call it first in Describe.
  template <class B>
  ComponentType& Base();

 private:
  ComponentRegistry& m_registry;
};

// The component types, and the enums their fields use, that scene data may name. Engine,
// framework and game modules register theirs at start-up through explicit calls (static
// initialisers would be dropped from static libraries). Registration happens on the main thread
// before any load; lookups are read-only afterwards and safe on any thread.
class ComponentRegistry {
 public:
  ComponentRegistry() = default;
  ComponentRegistry(const ComponentRegistry&) = delete;
  ComponentRegistry& operator=(const ComponentRegistry&) = delete;

  // The process-wide registry that loaders use unless told otherwise.
  static ComponentRegistry& Shared();

  // Registers T under `name` and runs T::Describe when T has one. Registering the same type
  // under the same name again returns the existing entry; a name or type that is taken by
  // another registration is refused with an error log (the returned entry is then detached).
  template <class T>
  ComponentType<T>& Register(std::string name);
  // Registers the names of an enum: Enum<Difficulty>("Difficulty", {{"Easy", Difficulty::Easy}, ...}).
  template <class E>
  void Enum(std::string name, std::vector<std::pair<std::string, E>> values);

  // A type by its name in scene data, or nullptr.
  std::shared_ptr<const ComponentTypeInfo> Find(std::string_view name) const;
  // A type by its exact C++ type, or nullptr (a subclass of a registered type is not found).
  std::shared_ptr<const ComponentTypeInfo> Find(std::type_index type) const;
  template <class T>
  std::shared_ptr<const ComponentTypeInfo> Find() const {
    return Find(std::type_index(typeid(T)));
  }
  // A registered enum, or nullptr.
  const EnumInfo* FindEnum(std::type_index type) const;
  // Every registered name, in registration order.
  std::vector<std::string> TypeNames() const;

 private:
  // The entry of a fresh registration, or nullptr when the name or type is taken by another.
  std::shared_ptr<ComponentTypeInfo> Existing(const std::string& name, std::type_index type,
                                              bool& refused) const;
  void Add(std::shared_ptr<ComponentTypeInfo> type);
  void AddEnum(std::type_index type, EnumInfo info);

  std::vector<std::shared_ptr<ComponentTypeInfo>> m_types;
  std::unordered_map<std::type_index, std::shared_ptr<const EnumInfo>> m_enums;
  std::vector<std::shared_ptr<ComponentTypeInfo>> m_refused;  // keeps refused entries alive for fluent calls
};

// --- Implementation -------------------------------------------------------------------------

template <class T>
ComponentType<T>::ComponentType(std::string name, ComponentRegistry& registry)
    : ComponentTypeInfo(std::move(name), typeid(T)), m_registry(registry) {
  static_assert(std::is_base_of_v<Component, T>, "only components can be registered");
  if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
    SetFactory([]() -> std::unique_ptr<Component> { return MakeComponent<T>(); });
  }
  SetInstanceTest([](const Component& component) { return dynamic_cast<const T*>(&component) != nullptr; });
}

template <class T>
template <class V, class C>
ComponentType<T>& ComponentType<T>::Field(std::string name, V C::*member) {
  static_assert(std::is_base_of_v<C, T>, "the field must belong to the registered type or one of its bases");
  using Traits = FieldTraits<V>;
  using Stored = typename Traits::Stored;
  auto field = std::make_shared<FieldInfo>();
  field->name = std::move(name);
  field->expected = Traits::Expected();
  field->parse = [](const nlohmann::json& value, const FieldParseContext& context, std::any& stored,
                    std::string& error) {
    Stored parsed{};
    if (!Traits::Parse(value, context, parsed, error)) return false;
    stored = std::move(parsed);
    return true;
  };
  field->apply = [member](Component& component, const std::any& stored, FieldResolver& resolver) {
    const Stored* value = std::any_cast<Stored>(&stored);
    if (!value) {
      resolver.Error("the stored value does not belong to this field");
      return;
    }
    Traits::Apply(static_cast<T&>(component).*member, *value, resolver);
  };
  field->copy = [member](Component& to, const Component& from, const ReferenceRemap& remap) {
    Traits::Copy(static_cast<T&>(to).*member, static_cast<const T&>(from).*member, remap);
  };
  AddField(std::move(field));
  return *this;
}

template <class T>
template <class C>
ComponentType<T>& ComponentType<T>::Method(std::string name, void (C::*method)()) {
  static_assert(std::is_base_of_v<C, T>,
                "the operation must belong to the registered type or one of its bases");
  auto info = std::make_shared<MethodInfo>();
  info->name = std::move(name);
  info->argKind = EventArgKind::None;
  info->invoke = [method](Component& component, const EventArg&) { (static_cast<T&>(component).*method)(); };
  AddMethod(std::move(info));
  return *this;
}

template <class T>
template <class C, class A>
ComponentType<T>& ComponentType<T>::Method(std::string name, void (C::*method)(A)) {
  static_assert(std::is_base_of_v<C, T>,
                "the operation must belong to the registered type or one of its bases");
  using Arg = std::remove_cvref_t<A>;
  static_assert(EventArgKindOf<Arg>() != EventArgKind::None,
                "an operation that events call takes no argument or one bool, int, float or std::string");
  auto info = std::make_shared<MethodInfo>();
  info->name = std::move(name);
  info->argKind = EventArgKindOf<Arg>();
  info->invoke = [method](Component& component, const EventArg& arg) {
    if (const Arg* value = std::get_if<Arg>(&arg)) (static_cast<T&>(component).*method)(*value);
  };
  AddMethod(std::move(info));
  return *this;
}

template <class T>
template <class B>
ComponentType<T>& ComponentType<T>::Base() {
  static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>,
                "Base<B> needs a proper base class of the type");
  std::shared_ptr<const ComponentTypeInfo> base = m_registry.Find(std::type_index(typeid(B)));
  if (!base) {
    if constexpr (SelfDescribing<B>) {
      ComponentType<B> scratch(ReadableTypeName(typeid(B)), m_registry);
      B::Describe(scratch);
      for (const auto& field : scratch.Fields()) AddField(field);
      for (const auto& method : scratch.Methods()) AddMethod(method);
    } else {
      Log::Warning(
          "[ComponentRegistry] \"{0}\" shares the fields of {1}, which is neither registered nor "
          "self-describing",
          Name(), ReadableTypeName(typeid(B)));
    }
    return *this;
  }
  // B's descriptors cast the component to B, which every T is.
  for (const auto& field : base->Fields()) AddField(field);
  for (const auto& method : base->Methods()) AddMethod(method);
  return *this;
}

template <class T>
ComponentType<T>& ComponentRegistry::Register(std::string name) {
  bool refused = false;
  if (std::shared_ptr<ComponentTypeInfo> existing = Existing(name, typeid(T), refused)) {
    return static_cast<ComponentType<T>&>(*existing);
  }
  auto type = std::make_shared<ComponentType<T>>(std::move(name), *this);
  if (refused) {
    m_refused.push_back(type);
    return *type;
  }
  Add(type);
  if constexpr (SelfDescribing<T>) T::Describe(*type);
  return *type;
}

template <class E>
void ComponentRegistry::Enum(std::string name, std::vector<std::pair<std::string, E>> values) {
  static_assert(std::is_enum_v<E>, "Enum<E> registers the names of an enum type");
  EnumInfo info;
  info.name = std::move(name);
  for (auto& [valueName, value] : values) {
    info.values.emplace_back(std::move(valueName), static_cast<std::int64_t>(value));
  }
  AddEnum(typeid(E), std::move(info));
}

}  // namespace engine
