/*
 * Carries out calls bound in scene data: Invoke resolves the target, chooses the argument and
 * checks its kind before running the operation.
 */
#include "engine/scene/BoundCall.h"

#include "engine/core/Component.h"

namespace engine {

const char* EventArgKindName(EventArgKind kind) {
  switch (kind) {
    case EventArgKind::None:
      return "no argument";
    case EventArgKind::Bool:
      return "bool";
    case EventArgKind::Int:
      return "int";
    case EventArgKind::Float:
      return "float";
    case EventArgKind::String:
      return "string";
  }
  return "unknown";
}

EventArgKind KindOf(const EventArg& arg) {
  // The cases follow the order of the alternatives in EventArg, so a change there must be repeated
  // here.
  switch (arg.index()) {
    case 1:
      return EventArgKind::Bool;
    case 2:
      return EventArgKind::Int;
    case 3:
      return EventArgKind::Float;
    case 4:
      return EventArgKind::String;
    default:
      return EventArgKind::None;
  }
}

BoundCall::BoundCall(Ref<Component> target, std::shared_ptr<const MethodInfo> method,
                     std::optional<EventArg> fixedArg)
    : m_target(target), m_method(std::move(method)), m_fixedArg(std::move(fixedArg)) {}

void BoundCall::Invoke(const EventArg& eventArg) const {
  Component* target = m_target.Get();
  if (!target || !m_method || !m_method->invoke) return;
  const EventArg& arg = m_fixedArg ? *m_fixedArg : eventArg;
  // Kinds must match exactly, with no conversion: an int event does not reach a float operation.
  // An operation without an argument accepts any event.
  if (m_method->argKind != EventArgKind::None && KindOf(arg) != m_method->argKind) return;
  m_method->invoke(*target, arg);
}

BoundCall BoundCall::WithTarget(Ref<Component> target) const {
  // The copy shares the method descriptor and keeps the fixed argument.
  return BoundCall(target, m_method, m_fixedArg);
}

}  // namespace engine
