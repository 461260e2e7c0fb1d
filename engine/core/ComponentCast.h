#pragma once

// Casting a component to a type it may derive from, for the component lookups.
//
// Lookups cast every component they pass (a FindObjectsOfType call, a GetComponentInChildren
// over a subtree), and dynamic_cast walks the type's bases each time, most often to find that
// the component is not of the type. An object's layout is fixed by its most-derived type, so
// what the cast gives (no T at all, or the T part at a fixed distance from the component's
// Component part) is too: it is remembered per most-derived type.
#include <array>
#include <cstddef>
#include <cstdint>
#include <typeinfo>

namespace engine {

class Component;

namespace detail {

template <class T>
class CastMemo {
 public:
  static T* Cast(Component* component) {
    // A program has one copy of a type's name string, so its address names the type.
    const char* type = typeid(*component).name();
    Slot& slot = t_slots[(reinterpret_cast<std::uintptr_t>(type) >> 4) % kSlots];
    if (slot.type != type) Learn(slot, type, component);
    if (!slot.castable) return nullptr;
    return reinterpret_cast<T*>(reinterpret_cast<char*>(component) + slot.offset);
  }

 private:
  struct Slot {
    const char* type = nullptr;
    std::ptrdiff_t offset = 0;
    bool castable = false;
  };
  // Few types meet one lookup type; two that share a slot take turns, each costing a cast.
  static constexpr std::size_t kSlots = 32;

  static void Learn(Slot& slot, const char* type, Component* component) {
    T* cast = dynamic_cast<T*>(component);
    slot.type = type;
    slot.castable = cast != nullptr;
    slot.offset = cast ? reinterpret_cast<char*>(cast) - reinterpret_cast<char*>(component) : 0;
  }

  // Per thread, so that lookups on a worker thread share nothing.
  static thread_local std::array<Slot, kSlots> t_slots;
};

template <class T>
thread_local std::array<typename CastMemo<T>::Slot, CastMemo<T>::kSlots> CastMemo<T>::t_slots{};

// `component` as a T, or nullptr; what dynamic_cast gives, with a shortcut for a component of
// exactly type T (the usual lookup).
template <class T>
T* ComponentAs(Component* component) {
  if constexpr (requires(Component* c) { static_cast<T*>(c); }) {
    if (typeid(*component).name() == typeid(T).name()) return static_cast<T*>(component);
  }
  return CastMemo<T>::Cast(component);
}

}  // namespace detail
}  // namespace engine
