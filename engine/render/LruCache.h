#pragma once

#include <cstddef>
#include <functional>
#include <list>
#include <unordered_map>
#include <utility>

namespace engine {

// A map bounded by a total cost (entry count when every cost is 1) that evicts the least
// recently used entries first. Evicted values are handed to an optional callback, so that GPU
// resources can be released at a safe moment.
template <class Key, class Value, class Hash = std::hash<Key>>
class LruCache {
 public:
  using EvictFn = std::function<void(Key, Value)>;

  explicit LruCache(std::size_t capacity, EvictFn onEvict = {}) : m_capacity(capacity), m_onEvict(std::move(onEvict)) {}
  ~LruCache() = default;

  // The value for a key, marked as most recently used; null when absent.
  Value* Find(const Key& key) {
    auto found = m_index.find(key);
    if (found == m_index.end()) return nullptr;
    m_order.splice(m_order.begin(), m_order, found->second);
    return &found->second->value;
  }
  // Inserts or replaces a value as most recently used, then evicts down to the capacity (never
  // the entry just inserted).
  Value& Insert(const Key& key, Value value, std::size_t cost = 1) {
    if (auto found = m_index.find(key); found != m_index.end()) {
      Remove(found->second, true);
    }
    m_order.push_front(Entry{key, std::move(value), cost});
    m_index.emplace(key, m_order.begin());
    m_total += cost;
    while (m_total > m_capacity && m_order.size() > 1) Remove(std::prev(m_order.end()), true);
    return m_order.front().value;
  }
  // Evicts everything (through the callback).
  void Clear() {
    while (!m_order.empty()) Remove(std::prev(m_order.end()), true);
  }
  std::size_t Size() const { return m_order.size(); }
  std::size_t TotalCost() const { return m_total; }
  std::size_t Capacity() const { return m_capacity; }

 private:
  struct Entry {
    Key key;
    Value value;
    std::size_t cost;
  };
  using Iterator = typename std::list<Entry>::iterator;

  void Remove(Iterator entry, bool notify) {
    m_total -= entry->cost;
    m_index.erase(entry->key);
    Entry taken = std::move(*entry);
    m_order.erase(entry);
    if (notify && m_onEvict) m_onEvict(std::move(taken.key), std::move(taken.value));
  }

  std::size_t m_capacity;
  EvictFn m_onEvict;
  std::list<Entry> m_order;  // most recently used first
  std::unordered_map<Key, Iterator, Hash> m_index;
  std::size_t m_total = 0;
};

}  // namespace engine
