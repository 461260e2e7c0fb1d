#pragma once

#include <cstddef>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

// A non-owning handle to a runtime object. It tests false once the object is destroyed, so code
// that keeps a reference across frames checks it before use. Never dereference a dead Ref.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : m_ptr(object), m_id(object ? object->GetLiveId() : LiveId{}) {}
  Ref(T& object) : Ref(&object) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : m_ptr(other.Raw()), m_id(other.Id()) {}

  // The object, or nullptr once it has been destroyed.
  T* Get() const { return m_ptr && Liveness::IsLive(m_id) ? m_ptr : nullptr; }
  explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  void Reset() { *this = Ref(); }

  // Identity comparison; a dead handle still equals another handle to the same object.
  template <class U>
  bool operator==(const Ref<U>& other) const {
    return m_id.slot == other.Id().slot && m_id.generation == other.Id().generation &&
           m_ptr != nullptr;
  }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }
  bool operator==(const T* other) const { return Get() == other && other != nullptr; }

  // The stored pointer even when dead: for identity only, never to dereference.
  T* Raw() const { return m_ptr; }
  LiveId Id() const { return m_id; }

 private:
  T* m_ptr = nullptr;
  LiveId m_id;
};

// True when `object` is set and not destroyed.
template <class T>
bool IsLive(const Ref<T>& object) {
  return static_cast<bool>(object);
}

// A checked downcast of a handle; empty when the object is dead or of another type.
template <class U, class T>
Ref<U> RefCast(const Ref<T>& ref) {
  return Ref<U>(dynamic_cast<U*>(ref.Get()));
}

}  // namespace engine
