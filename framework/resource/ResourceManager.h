#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/asset/AssetLoader.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Log.h"
#include "framework/core/SingletonBehaviour.h"
#include "framework/resource/ResourceHandle.h"

namespace Orvane {

// A per-asset-type cache of assets loaded asynchronously by key. Load returns a handle at once;
// the asset arrives later. One instance per type, placed in a loaded scene.
template <class T>
class ResourceManager : public SingletonBehaviour<ResourceManager<T>> {
 public:
  using Handle = std::shared_ptr<ResourceHandle<T>>;

  void Awake() override {
    SingletonBehaviour<ResourceManager<T>>::Awake();
    manageMap.clear();
  }

  // Begins a load and adds an entry; never reuses an existing one (Search does).
  Handle Load(const std::string& path) {
    engine::Log::Info("[ResourceManager] LoadResource:{0}", path);
    auto request = engine::Runtime::Current().Assets().template LoadAsync<T>(path);
    Handle handle = std::make_shared<ResourceHandle<T>>(request);
    manageMap.emplace(handle, Resource<T>(path));
    engine::Ref<ResourceManager<T>> self(this);
    std::weak_ptr<ResourceHandle<T>> weak = handle;
    request.OnCompleted([self, weak, path](const engine::AssetRequest<T>& done) {
      if (self) self->OnLoaded(weak.lock(), path, done);
    });
    return handle;
  }

  Resource<T>* GetResource(const Handle& handle) {
    auto it = manageMap.find(handle);
    return it == manageMap.end() ? nullptr : &it->second;
  }

  // The first entry with this key; when none: a new load if `isInvalidLoad`, else unset.
  Handle Search(const std::string& path, bool isInvalidLoad) {
    for (auto& [handle, resource] : manageMap) {
      if (resource.ResourcePath() == path) return handle;
    }
    return isInvalidLoad ? Load(path) : nullptr;
  }

  // Forgets the entry only; the loaded asset stays in the loader's cache.
  void Remove(const Handle& handle) { manageMap.erase(handle); }
  bool IsExist(const Handle& handle) const { return manageMap.count(handle) > 0; }
  bool IsExist(const std::string& path) const {
    for (const auto& [handle, resource] : manageMap) {
      if (resource.ResourcePath() == path) return true;
    }
    return false;
  }
  bool IsLoadingAny() const {
    for (const auto& [handle, resource] : manageMap) {
      if (handle->IsLoading()) return true;
    }
    return false;
  }

 private:
  void OnLoaded(const Handle& handle, const std::string& path, const engine::AssetRequest<T>& done) {
    Resource<T>* entry = handle ? GetResource(handle) : nullptr;
    if (!entry) {
      engine::Log::Warning("[ResourceManager] 対象リソースが既に削除されています:{0}", path);
      return;
    }
    if (done.Status() == engine::AssetStatus::Succeeded) {
      engine::Log::Info("[ResourceManager] LoadSuccess:{0}", path);
      entry->OnLoadComplete(done.Result());
    } else {
      engine::Log::Info("[ResourceManager] LoadFailed:{0}", path);
      Remove(handle);
    }
  }

  std::map<Handle, Resource<T>> manageMap;  // keyed by handle identity
};

}  // namespace Orvane
