#pragma once

#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

namespace engine {

class SceneObject;

// The root objects of a scene, in the order they became roots, with removal in constant time.
// Each root remembers its slot; a removed root leaves a hole that iteration skips, and the holes
// are squeezed out once they outnumber the roots (holes at the end go at once), so a removal
// costs the same however many roots there are. Like a vector, adding or removing a root while
// iterating is not allowed.
class RootList {
 public:
  using Slots = std::vector<std::unique_ptr<SceneObject>>;

  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::unique_ptr<SceneObject>;
    using difference_type = std::ptrdiff_t;
    using pointer = const value_type*;
    using reference = const value_type&;

    Iterator() = default;
    Iterator(Slots::const_iterator at, Slots::const_iterator end) : m_at(at), m_end(end) { SkipHoles(); }
    reference operator*() const { return *m_at; }
    pointer operator->() const { return &*m_at; }
    Iterator& operator++() {
      ++m_at;
      SkipHoles();
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++*this;
      return before;
    }
    bool operator==(const Iterator& other) const { return m_at == other.m_at; }

   private:
    void SkipHoles() {
      while (m_at != m_end && !*m_at) ++m_at;
    }
    Slots::const_iterator m_at;
    Slots::const_iterator m_end;
  };

  Iterator begin() const { return Iterator(m_slots.begin(), m_slots.end()); }
  Iterator end() const { return Iterator(m_slots.end(), m_slots.end()); }
  std::size_t size() const { return m_slots.size() - m_holes; }
  bool empty() const { return size() == 0; }
  // The first and last roots; the list must not be empty.
  const std::unique_ptr<SceneObject>& front() const { return *begin(); }
  const std::unique_ptr<SceneObject>& back() const { return m_slots.back(); }

  // Adds a root after the others.
  void Append(std::unique_ptr<SceneObject> root);
  // Takes `root` out; nullptr when it is not one of these roots.
  std::unique_ptr<SceneObject> Remove(SceneObject& root);

 private:
  void TrimTrailingHoles();
  void Compact();

  Slots m_slots;
  std::size_t m_holes = 0;
};

}  // namespace engine
