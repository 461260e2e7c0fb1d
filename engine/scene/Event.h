#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/scene/BoundCall.h"

namespace engine {

// An event that scene data can bind (buttons, toggles): the calls bound in the data, then the
// listeners added in code, in the order they were added. A bound call whose target was destroyed
// is skipped. Bound operations receive the event's argument when the event has exactly one of
// the kinds bool, int, float or std::string and the data gives no fixed argument.
template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;
  using ListenerId = std::uint64_t;

  // Adds a listener that runs on every Invoke; returns an id for RemoveListener.
  ListenerId AddListener(Listener listener) {
    const ListenerId id = ++m_lastId;
    m_listeners.push_back({id, std::move(listener)});
    return id;
  }
  // Removes one listener added in code; unknown ids are ignored.
  void RemoveListener(ListenerId id) {
    std::erase_if(m_listeners, [id](const Entry& entry) { return entry.id == id; });
  }
  // Removes every listener added in code; the calls bound in scene data stay.
  void RemoveAllListeners() { m_listeners.clear(); }

  // Calls the bound calls, then the listeners. Works on a snapshot, so a listener may add or
  // remove listeners (the change applies from the next Invoke).
  void Invoke(Args... args) {
    const EventArg eventArg = ArgumentOf(args...);
    const std::vector<BoundCall> calls = m_calls;
    for (const BoundCall& call : calls) call.Invoke(eventArg);
    const std::vector<Entry> listeners = m_listeners;
    for (const Entry& entry : listeners) {
      if (entry.listener) entry.listener(args...);
    }
  }

  // Whether anything is bound or listening.
  bool IsSet() const { return !m_calls.empty() || !m_listeners.empty(); }
  std::size_t ListenerCount() const { return m_listeners.size(); }

  // The calls bound in scene data (the loader sets them; copies of objects remap them).
  const std::vector<BoundCall>& BoundCalls() const { return m_calls; }
  void SetBoundCalls(std::vector<BoundCall> calls) { m_calls = std::move(calls); }

  // The argument kind bound operations may receive from this event.
  static constexpr EventArgKind PassedArgKind() {
    if constexpr (sizeof...(Args) == 1) {
      return EventArgKindOf<Args...>();
    } else {
      return EventArgKind::None;
    }
  }

 private:
  struct Entry {
    ListenerId id;
    Listener listener;
  };

  static EventArg ArgumentOf(const Args&... args) {
    if constexpr (sizeof...(Args) == 1) {
      return ToEventArg(args...);
    } else {
      return EventArg();
    }
  }

  std::vector<BoundCall> m_calls;
  std::vector<Entry> m_listeners;
  ListenerId m_lastId = 0;
};

}  // namespace engine
