#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// Names one entry of a Listener so that it can be removed later. 0 never names an entry.
using ListenerId = std::uint64_t;
inline constexpr ListenerId kNoListener = 0;

namespace detail {
// Ids are unique across listeners, so an id kept from one listener never removes an unrelated entry.
inline std::atomic<ListenerId> s_nextListenerId{1};
}  // namespace detail

// A multicast callback: callables run in the order they were added. Owned and invoked on one thread.
// Callables may add or remove entries (or destroy the listener) while it is being invoked: the
// invoke walks a snapshot, skipping entries removed meanwhile; entries added meanwhile run next time.
template <typename... Args>
class Listener {
 public:
  using Callback = std::function<void(Args...)>;

  Listener() = default;
  Listener(const Listener& other) { CopyFrom(other); }
  Listener& operator=(const Listener& other) {
    if (this != &other) {
      Clear();
      CopyFrom(other);
    }
    return *this;
  }
  Listener(Listener&& other) noexcept = default;
  Listener& operator=(Listener&& other) noexcept {
    if (this != &other) {
      Clear();
      m_entries = std::move(other.m_entries);
    }
    return *this;
  }
  ~Listener() { Clear(); }

  // Appends a callable; an empty callable is ignored and gets kNoListener.
  ListenerId Add(Callback callback) {
    if (!callback) {
      return kNoListener;
    }
    ListenerId id = detail::s_nextListenerId.fetch_add(1, std::memory_order_relaxed);
    m_entries.push_back(std::make_shared<Entry>(Entry{id, std::move(callback), false}));
    return id;
  }
  // Same as Add.
  ListenerId operator+=(Callback callback) { return Add(std::move(callback)); }

  // Removes the entry with this id; false when there is none.
  bool Remove(ListenerId id) {
    auto it = std::find_if(m_entries.begin(), m_entries.end(),
                           [id](const std::shared_ptr<Entry>& entry) { return entry->id == id; });
    if (it == m_entries.end()) {
      return false;
    }
    (*it)->removed = true;
    m_entries.erase(it);
    return true;
  }
  // Same as Remove.
  bool operator-=(ListenerId id) { return Remove(id); }

  // Removes every entry.
  void Clear() {
    for (const std::shared_ptr<Entry>& entry : m_entries) {
      entry->removed = true;
    }
    m_entries.clear();
  }

  // Whether at least one entry is present.
  bool IsSet() const { return !m_entries.empty(); }
  // Number of entries.
  std::size_t Count() const { return m_entries.size(); }

  // Calls every entry in order of addition with these arguments.
  void Invoke(Args... args) const {
    if (m_entries.empty()) {
      return;
    }
    if (m_entries.size() == 1) {
      // The usual case (a frame pump's one listener): kept alive without a snapshot to allocate.
      const std::shared_ptr<Entry> only = m_entries.front();
      if (!only->removed) {
        only->callback(args...);
      }
      return;
    }
    // The snapshot keeps each callable alive even if it removes itself or destroys the listener.
    std::vector<std::shared_ptr<Entry>> snapshot = m_entries;
    for (const std::shared_ptr<Entry>& entry : snapshot) {
      if (!entry->removed) {
        entry->callback(args...);
      }
    }
  }

 private:
  struct Entry {
    ListenerId id;
    Callback callback;
    bool removed;
  };

  void CopyFrom(const Listener& other) {
    m_entries.reserve(other.m_entries.size());
    for (const std::shared_ptr<Entry>& entry : other.m_entries) {
      m_entries.push_back(std::make_shared<Entry>(Entry{entry->id, entry->callback, false}));
    }
  }

  std::vector<std::shared_ptr<Entry>> m_entries;
};

}  // namespace engine
