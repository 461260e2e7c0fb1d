#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/Color.h"
#include "engine/scene/Event.h"
#include "engine/scene/FieldInfo.h"
#include "engine/scene/FieldReading.h"
#include "engine/scene/PrefabRef.h"
#include "engine/scene/TypeName.h"

namespace engine {

// How each kind of field value is read from scene data, written into a component and copied.
// Each kind gives: Stored (the checked form kept in parsed data), Expected() (words for
// error messages), Parse, Apply (false after reporting a problem; the member is then untouched)
// and Copy (references into a copied subtree go to the copies).
template <class V, class Enable = void>
struct FieldTraits {
  static_assert(
      sizeof(V) == 0,
      "scene data cannot hold this field type: use bool, int, float, double, std::string, Vec2/3/4, "
      "Quat, Color, a registered enum, std::vector of those, Ref<SceneObject>, Ref<Component type>, "
      "PrefabRef or Event<>");
};

namespace detail {

// Plain values: stored as they are, copied as they are.
template <class V>
struct PlainFieldTraits {
  using Stored = V;
  static bool Apply(V& member, const Stored& stored, FieldResolver&) {
    member = stored;
    return true;
  }
  static void Copy(V& to, const V& from, const ReferenceRemap&) { to = from; }
};

template <class V, std::size_t N>
struct FloatVectorTraits : PlainFieldTraits<V> {
  static std::string Expected() { return "an array of " + std::to_string(N) + " numbers"; }
  static bool Parse(const nlohmann::json& value, const FieldParseContext&, V& out, std::string& error) {
    float parts[N];
    if (!fieldreading::ReadFloats(value, N, parts, error)) return false;
    for (std::size_t i = 0; i < N; ++i) out[static_cast<typename V::length_type>(i)] = parts[i];
    return true;
  }
};

// The first live component on `object` that is of `wanted` (when given) and passes `fits`.
Component* FindComponentOn(const SceneObject& object, const ComponentTypeInfo* wanted,
                           bool (*fits)(const Component&));
// Reports that a reference found its object but not the component it needs.
void ReportMissingComponent(FieldResolver& resolver, const ReferenceData& ref, const std::string& wantedType);

template <class C>
bool IsOfType(const Component& component) {
  return dynamic_cast<const C*>(&component) != nullptr;
}

}  // namespace detail

template <>
struct FieldTraits<bool> : detail::PlainFieldTraits<bool> {
  static std::string Expected() { return "true or false"; }
  static bool Parse(const nlohmann::json& value, const FieldParseContext&, bool& out, std::string& error) {
    return fieldreading::ReadBool(value, out, error);
  }
};

template <>
struct FieldTraits<int> : detail::PlainFieldTraits<int> {
  static std::string Expected() { return "a whole number"; }
  static bool Parse(const nlohmann::json& value, const FieldParseContext&, int& out, std::string& error) {
    return fieldreading::ReadInt(value, out, error);
  }
};

template <>
struct FieldTraits<float> : detail::PlainFieldTraits<float> {
  static std::string Expected() { return "a number"; }
  static bool Parse(const nlohmann::json& value, const FieldParseContext&, float& out, std::string& error) {
    return fieldreading::ReadFloat(value, out, error);
  }
};

template <>
struct FieldTraits<double> : detail::PlainFieldTraits<double> {
  static std::string Expected() { return "a number"; }
  static bool Parse(const nlohmann::json& value, const FieldParseContext&, double& out, std::string& error) {
    return fieldreading::ReadDouble(value, out, error);
  }
};

template <>
struct FieldTraits<std::string> : detail::PlainFieldTraits<std::string> {
  static std::string Expected() { return "a string"; }
  static bool Parse(const nlohmann::json& value, const FieldParseContext&, std::string& out,
                    std::string& error) {
    return fieldreading::ReadString(value, out, error);
  }
};

template <>
struct FieldTraits<Vec2> : detail::FloatVectorTraits<Vec2, 2> {};
template <>
struct FieldTraits<Vec3> : detail::FloatVectorTraits<Vec3, 3> {};
template <>
struct FieldTraits<Vec4> : detail::FloatVectorTraits<Vec4, 4> {};

// Rotations are written as Euler angles in degrees, in the engine's convention (Math.h).
template <>
struct FieldTraits<Quat> : detail::PlainFieldTraits<Quat> {
  static std::string Expected() { return "Euler angles [x, y, z] in degrees"; }
  static bool Parse(const nlohmann::json& value, const FieldParseContext&, Quat& out, std::string& error) {
    float degrees[3];
    if (!fieldreading::ReadFloats(value, 3, degrees, error)) return false;
    out = QuatFromEuler(Vec3(degrees[0], degrees[1], degrees[2]));
    return true;
  }
};

template <>
struct FieldTraits<Color> : detail::PlainFieldTraits<Color> {
  static std::string Expected() { return "a colour [r, g, b, a] in 0..1 or \"#RRGGBB\" / \"#RRGGBBAA\""; }
  static bool Parse(const nlohmann::json& value, const FieldParseContext&, Color& out, std::string& error) {
    return fieldreading::ReadColor(value, out, error);
  }
};

// Enums are written by name; the names come from ComponentRegistry::Enum.
template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> : detail::PlainFieldTraits<E> {
  static std::string Expected() { return "an enum name"; }
  static bool Parse(const nlohmann::json& value, const FieldParseContext& context, E& out,
                    std::string& error) {
    std::int64_t number = 0;
    if (!fieldreading::ReadEnum(value, context.FindEnum(typeid(E)), number, error)) return false;
    out = static_cast<E>(number);
    return true;
  }
};

template <class E>
struct FieldTraits<std::vector<E>> {
  using Element = FieldTraits<E>;
  using Stored = std::vector<typename Element::Stored>;

  static std::string Expected() { return "a list of " + Element::Expected(); }
  static bool Parse(const nlohmann::json& value, const FieldParseContext& context, Stored& out,
                    std::string& error) {
    if (!value.is_array()) {
      error = "expected a list (JSON array), got " + fieldreading::Describe(value);
      return false;
    }
    out.clear();
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
      typename Element::Stored element{};
      if (!Element::Parse(value[i], context, element, error)) {
        error = "element " + std::to_string(i) + ": " + error;
        return false;
      }
      out.push_back(std::move(element));
    }
    return true;
  }
  // An element that cannot be resolved is reported and left at its default (null for a
  // reference), so the positions of the others keep their meaning.
  static bool Apply(std::vector<E>& member, const Stored& stored, FieldResolver& resolver) {
    std::vector<E> values;
    values.reserve(stored.size());
    for (const auto& element : stored) {
      E value{};
      Element::Apply(value, element, resolver);
      values.push_back(std::move(value));
    }
    member = std::move(values);
    return true;
  }
  static void Copy(std::vector<E>& to, const std::vector<E>& from, const ReferenceRemap& remap) {
    std::vector<E> values;
    values.reserve(from.size());
    for (std::size_t i = 0; i < from.size(); ++i) {
      E value{};
      const E original = from[i];
      Element::Copy(value, original, remap);
      values.push_back(std::move(value));
    }
    to = std::move(values);
  }
};

template <>
struct FieldTraits<Ref<SceneObject>> {
  using Stored = ReferenceData;
  static std::string Expected() { return "an object reference {\"ref\": \"path\"}"; }
  static bool Parse(const nlohmann::json& value, const FieldParseContext& context, ReferenceData& out,
                    std::string& error) {
    return fieldreading::ReadRef(value, context, false, out, error);
  }
  static bool Apply(Ref<SceneObject>& member, const ReferenceData& stored, FieldResolver& resolver) {
    SceneObject* object = nullptr;
    if (!resolver.ResolveObject(stored, object)) return false;
    member = Ref<SceneObject>(object);
    return true;
  }
  static void Copy(Ref<SceneObject>& to, const Ref<SceneObject>& from, const ReferenceRemap& remap) {
    SceneObject* original = from.Get();
    to = original ? Ref<SceneObject>(remap.Map(original)) : from;
  }
};

// A component reference: the component named by "component", or else the first one on the
// object that has the field's type.
template <class C>
struct FieldTraits<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
  using Stored = ReferenceData;
  static std::string Expected() {
    return "a component reference {\"ref\": \"path\", \"component\": \"Type\"}";
  }
  static bool Parse(const nlohmann::json& value, const FieldParseContext& context, ReferenceData& out,
                    std::string& error) {
    return fieldreading::ReadRef(value, context, true, out, error);
  }
  static bool Apply(Ref<C>& member, const ReferenceData& stored, FieldResolver& resolver) {
    SceneObject* object = nullptr;
    if (!resolver.ResolveObject(stored, object)) return false;
    if (!object) {
      member = Ref<C>();
      return true;
    }
    Component* found = detail::FindComponentOn(*object, stored.component.get(), &detail::IsOfType<C>);
    if (!found) {
      detail::ReportMissingComponent(resolver, stored, ReadableTypeName(typeid(C)));
      return false;
    }
    member = Ref<C>(dynamic_cast<C*>(found));
    return true;
  }
  static void Copy(Ref<C>& to, const Ref<C>& from, const ReferenceRemap& remap) {
    C* original = from.Get();
    to = original ? Ref<C>(dynamic_cast<C*>(remap.Map(static_cast<Component*>(original)))) : from;
  }
};

template <>
struct FieldTraits<PrefabRef> {
  using Stored = std::string;  // the asset key; empty for none
  static std::string Expected() { return "a prefab {\"prefab\": \"Folder/name.prefab\"}"; }
  static bool Parse(const nlohmann::json& value, const FieldParseContext&, std::string& out,
                    std::string& error) {
    return fieldreading::ReadPrefabKey(value, out, error);
  }
  static bool Apply(PrefabRef& member, const std::string& key, FieldResolver& resolver) {
    if (key.empty()) {
      member = PrefabRef();
      return true;
    }
    std::shared_ptr<const Prefab> prefab = resolver.ResolvePrefab(key);
    if (!prefab) return false;
    member = PrefabRef{key, std::move(prefab)};
    return true;
  }
  static void Copy(PrefabRef& to, const PrefabRef& from, const ReferenceRemap&) { to = from; }
};

namespace detail {
// Resolves the calls of an event; calls that cannot be resolved are reported and left out.
std::vector<BoundCall> ResolveCalls(const std::vector<CallData>& calls, FieldResolver& resolver);
// The bound calls of a copied event, aimed at the copies of targets inside the copied subtree.
std::vector<BoundCall> RemapCalls(const std::vector<BoundCall>& calls, const ReferenceRemap& remap);
}  // namespace detail

template <class... Args>
struct FieldTraits<Event<Args...>> {
  using Stored = std::vector<CallData>;
  static std::string Expected() { return "a list of calls [{\"target\", \"component\", \"call\"}]"; }
  static bool Parse(const nlohmann::json& value, const FieldParseContext& context, Stored& out,
                    std::string& error) {
    return fieldreading::ReadCalls(value, context, Event<Args...>::PassedArgKind(), out, error);
  }
  static bool Apply(Event<Args...>& member, const Stored& stored, FieldResolver& resolver) {
    member.SetBoundCalls(detail::ResolveCalls(stored, resolver));
    return true;
  }
  // Only the calls bound in data are copied: listeners added in code belong to the original.
  static void Copy(Event<Args...>& to, const Event<Args...>& from, const ReferenceRemap& remap) {
    to.SetBoundCalls(detail::RemapCalls(from.BoundCalls(), remap));
  }
};

}  // namespace engine
