#include "engine/asset/AssetRequest.h"

#include <exception>

#include "engine/platform/Log.h"

namespace engine::detail {

void CompleteAssetRequest(const std::shared_ptr<AssetRequestState>& state, std::shared_ptr<const void> result,
                          std::string error) {
  state->status = result ? AssetStatus::Succeeded : AssetStatus::Failed;
  state->result = std::move(result);
  state->error = std::move(error);
  // Moved out first: a callback may add more callbacks to a request that is now done (they run
  // at once), and the handles they capture must not keep this list alive.
  std::vector<AssetRequestState::Callback> callbacks = std::move(state->callbacks);
  state->callbacks.clear();
  for (const AssetRequestState::Callback& callback : callbacks) {
    RunAssetCallback(state->key, [&] { callback(state); });
  }
}

void RunAssetCallback(const std::string& key, const std::function<void()>& callback) {
  try {
    callback();
  } catch (const std::exception& error) {
    Log::Error("[AssetLoader] a completion callback of '{0}' threw an exception: {1}", key, error.what());
  } catch (...) {
    Log::Error("[AssetLoader] a completion callback of '{0}' threw an exception that is not a std::exception",
               key);
  }
}

}  // namespace engine::detail
