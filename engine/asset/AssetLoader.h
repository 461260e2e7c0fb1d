#pragma once

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/asset/AssetLoadJob.h"
#include "engine/asset/AssetRequest.h"
#include "engine/platform/ThreadPool.h"

namespace engine {

class Runtime;

// Loads assets by asset key ("Map/Map_0.prefab", "GameData/stage_data.json"): a relative path
// with "/" separators, looked up in the content override folders (the last added first), then in
// the packaged assets folder. Files are read and decoded on the worker pool; results are
// delivered on the main thread by Pump(), at the first frame start after the request, in request
// order, so headless runs take the same frames every time. Loaded assets are cached for the rest
// of the process and never released; failed loads are not cached.
//
// Main thread only, except LoadNow and ResolvePath, which tools may also call from other threads.
class AssetLoader {
 public:
  // Turns a file's bytes into an asset; on failure returns null and sets error to the reason.
  template <class T>
  using Decoder = std::function<std::shared_ptr<const T>(const std::string& bytes, const std::string& key,
                                                         std::string& error)>;

  // Largest file read, in bytes.
  static constexpr std::size_t kMaxFileBytes = 64 * 1024 * 1024;

  // A loader reading and decoding on pool, with TextAsset and JsonAsset registered.
  explicit AssetLoader(ThreadPool& pool = ThreadPool::Shared());
  // Requests not yet delivered stay pending for good; jobs still running finish on their own.
  ~AssetLoader();
  AssetLoader(const AssetLoader&) = delete;
  AssetLoader& operator=(const AssetLoader&) = delete;

  // --- Folders ------------------------------------------------------------------------------
  // Sets the packaged folder; an empty path goes back to Paths::AssetsDir().
  void SetPackagedFolder(std::filesystem::path folder);
  // The packaged folder in use.
  std::filesystem::path PackagedFolder() const;
  // Adds a content override folder, searched before every folder added earlier and the packaged one.
  void AddOverrideFolder(std::filesystem::path folder);
  // The folders in the order a key is looked up.
  std::vector<std::filesystem::path> SearchFolders() const;
  // The file a key loads from, or nullopt when the key is refused or no folder holds it.
  std::optional<std::filesystem::path> ResolvePath(const std::string& key) const;

  // --- Types --------------------------------------------------------------------------------
  // Registers (or replaces) the decoder of asset type T; later loads of T use it.
  template <class T>
  void RegisterType(Decoder<T> decoder) {
    if (!decoder) {
      return;
    }
    RegisterErased(typeid(T),
                   [decoder = std::move(decoder)](const std::string& bytes, const std::string& key,
                                                  std::string& error) -> std::shared_ptr<const void> {
                     return decoder(bytes, key, error);
                   });
  }
  // Whether asset type T has a decoder.
  template <class T>
  bool IsTypeRegistered() const {
    return IsRegistered(typeid(T));
  }

  // --- Loading ------------------------------------------------------------------------------
  // Begins a load and returns its handle at once; the handle is done after the next Pump().
  template <class T>
  AssetRequest<T> LoadAsync(const std::string& key) {
    return AssetRequest<T>(BeginLoad(key, typeid(T)));
  }
  // Loads on the calling thread (tools, the first scene), sharing the cache; done on return.
  template <class T>
  AssetRequest<T> LoadNow(const std::string& key) {
    return AssetRequest<T>(LoadOnCallingThread(key, typeid(T)));
  }

  // Delivers every request begun before this call, in request order, running their completion
  // callbacks; waits for a worker still on one of them. Requests begun by a callback wait for the
  // next pump. Runs at the start of each frame (main thread).
  void Pump();
  // Makes runtime call Pump() at the start of every frame. Safe if this loader dies first.
  void AttachTo(Runtime& runtime);

  // Whether some request has not been delivered yet.
  bool IsLoading() const;
  // Number of requests not delivered yet.
  std::size_t PendingCount() const;

 private:
  struct RegisteredType {
    std::string name;
    detail::ErasedAssetDecoder decode;
  };
  struct CachedAsset {
    std::type_index type;
    std::shared_ptr<const void> asset;
  };
  // How a request will be answered: an outcome known at once, or a job to finish.
  struct LoadPlan {
    std::shared_ptr<detail::AssetLoadJob> job;
    bool isNewJob = false;
    detail::AssetOutcome known;
  };
  struct PendingRequest {
    std::shared_ptr<detail::AssetRequestState> state;
    LoadPlan plan;
  };

  void RegisterErased(std::type_index type, detail::ErasedAssetDecoder decode);
  bool IsRegistered(std::type_index type) const;
  std::shared_ptr<detail::AssetRequestState> BeginLoad(const std::string& key, std::type_index type);
  std::shared_ptr<detail::AssetRequestState> LoadOnCallingThread(const std::string& key,
                                                                 std::type_index type);
  LoadPlan PlanLoad(const std::string& key, std::type_index type);
  detail::AssetOutcome FinishPlan(const std::string& key, LoadPlan& plan);
  detail::AssetOutcome CachedOutcome(const std::string& key, std::type_index type) const;
  void Deliver(PendingRequest& request);
  std::vector<std::filesystem::path> SearchFoldersLocked() const;

  ThreadPool& m_pool;
  mutable std::mutex m_mutex;  // guards everything below except m_self
  std::filesystem::path m_packagedFolder;
  std::vector<std::filesystem::path> m_overrideFolders;
  std::unordered_map<std::type_index, RegisteredType> m_types;
  std::unordered_map<std::string, CachedAsset> m_cache;
  std::unordered_map<std::string, std::shared_ptr<detail::AssetLoadJob>> m_inFlight;
  std::vector<PendingRequest> m_pending;
  std::size_t m_undelivered = 0;
  bool m_pumping = false;
  std::atomic<bool> m_anyPending{false};  // set with m_pending non-empty: an idle Pump takes no lock
  std::shared_ptr<AssetLoader*> m_self;  // held weakly by the runtime's pump
};

}  // namespace engine
