#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// Where a load stands. Pending until the loader delivers it at a frame-start pump.
enum class AssetStatus { Pending, Succeeded, Failed };

namespace detail {

// The state that every copy of one request shares. Touched on the main thread only: workers hand
// their outcome to the loader, which writes it here when it delivers the request.
struct AssetRequestState {
  using Callback = std::function<void(const std::shared_ptr<AssetRequestState>&)>;

  std::string key;
  AssetStatus status = AssetStatus::Pending;
  std::shared_ptr<const void> result;
  std::string error;
  std::vector<Callback> callbacks;
};

// Records the outcome, then runs the waiting callbacks in the order they were added. A callback
// that throws is logged and the others still run.
void CompleteAssetRequest(const std::shared_ptr<AssetRequestState>& state, std::shared_ptr<const void> result,
                          std::string error);

// Runs one callback, logging (not propagating) what it throws.
void RunAssetCallback(const std::string& key, const std::function<void()>& callback);

}  // namespace detail

// A handle on one load of an asset of type T. Copies share the same load. Main thread only.
template <class T>
class AssetRequest {
 public:
  using Callback = std::function<void(const AssetRequest<T>&)>;

  // An empty handle that stands for no load: never done, no result.
  AssetRequest() = default;
  // Wraps a load's state; made by AssetLoader.
  explicit AssetRequest(std::shared_ptr<detail::AssetRequestState> state) : m_state(std::move(state)) {}

  // Whether this handle stands for a load.
  bool IsValid() const { return m_state != nullptr; }
  // Whether the load has been delivered (succeeded or failed).
  bool IsDone() const { return Status() != AssetStatus::Pending; }
  // Pending, Succeeded or Failed; an empty handle is Pending.
  AssetStatus Status() const { return m_state ? m_state->status : AssetStatus::Pending; }
  // The loaded asset; null unless the load succeeded.
  std::shared_ptr<const T> Result() const {
    if (!m_state || m_state->status != AssetStatus::Succeeded) {
      return nullptr;
    }
    return std::static_pointer_cast<const T>(m_state->result);
  }
  // Why the load failed, naming the key; empty unless it failed.
  const std::string& Error() const { return m_state ? m_state->error : s_empty; }
  // The asset key this load was asked for.
  const std::string& Key() const { return m_state ? m_state->key : s_empty; }

  // Runs callback on the main thread when the load is delivered (in AssetLoader::Pump), or at
  // once when it already is. Ignored on an empty handle.
  void OnCompleted(Callback callback) const {
    if (!m_state || !callback) {
      return;
    }
    if (IsDone()) {
      detail::RunAssetCallback(m_state->key, [&] { callback(*this); });
      return;
    }
    m_state->callbacks.push_back(
        [callback = std::move(callback)](const std::shared_ptr<detail::AssetRequestState>& state) {
          callback(AssetRequest<T>(state));
        });
  }

  // Two handles are equal when they stand for the same load.
  bool operator==(const AssetRequest& other) const { return m_state == other.m_state; }

 private:
  inline static const std::string s_empty;
  std::shared_ptr<detail::AssetRequestState> m_state;
};

}  // namespace engine
