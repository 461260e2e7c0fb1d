#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "engine/core/Ref.h"

namespace engine {

class Component;

// The argument an event passes to a bound operation: none, or one of the four kinds that scene
// data can write.
using EventArg = std::variant<std::monostate, bool, int, float, std::string>;

// Which argument an operation takes (or an event passes).
enum class EventArgKind { None, Bool, Int, Float, String };

// Readable name of an argument kind, for error messages: "no argument", "bool", "int"...
const char* EventArgKindName(EventArgKind kind);
// The kind of value an EventArg holds.
EventArgKind KindOf(const EventArg& arg);

// The argument kind of a C++ type, None for types that events cannot pass to bound operations.
template <class A>
constexpr EventArgKind EventArgKindOf() {
  using T = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<T, bool>)
    return EventArgKind::Bool;
  else if constexpr (std::is_same_v<T, int>)
    return EventArgKind::Int;
  else if constexpr (std::is_same_v<T, float>)
    return EventArgKind::Float;
  else if constexpr (std::is_same_v<T, std::string>)
    return EventArgKind::String;
  else
    return EventArgKind::None;
}

// Wraps a value for a bound operation; types events cannot pass become "no argument".
template <class A>
EventArg ToEventArg(const A& value) {
  if constexpr (EventArgKindOf<A>() == EventArgKind::None) {
    return EventArg();
  } else {
    return EventArg(std::in_place_type<std::remove_cvref_t<A>>, value);
  }
}

// An operation of a registered component type that events in scene data may call.
struct MethodInfo {
  std::string name;
  EventArgKind argKind = EventArgKind::None;
  // Calls the operation on a component of the type that registered it. An argument of another
  // kind than argKind is never passed (the call is skipped).
  std::function<void(Component&, const EventArg&)> invoke;
};

// One call bound in scene data: a target component, an operation and, when the data gives one, a
// fixed argument. Without a fixed argument an operation that takes one receives the event's.
class BoundCall {
 public:
  BoundCall(Ref<Component> target, std::shared_ptr<const MethodInfo> method,
            std::optional<EventArg> fixedArg);

  // Calls the operation; does nothing once the target has been destroyed.
  void Invoke(const EventArg& eventArg) const;
  // Whether the target is still alive.
  bool IsTargetLive() const { return static_cast<bool>(m_target); }
  const Ref<Component>& Target() const { return m_target; }
  const MethodInfo& Method() const { return *m_method; }
  const std::optional<EventArg>& FixedArg() const { return m_fixedArg; }
  // The same call aimed at another component (of the same type): used when objects are copied.
  BoundCall WithTarget(Ref<Component> target) const;

 private:
  Ref<Component> m_target;
  std::shared_ptr<const MethodInfo> m_method;
  std::optional<EventArg> m_fixedArg;
};

}  // namespace engine
