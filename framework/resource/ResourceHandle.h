#pragma once

#include "engine/asset/AssetRequest.h"

namespace Orvane {

// Identifies one load of a ResourceManager; handles compare by identity, so two loads of the same
// key are two different handles.
template <class T>
class ResourceHandle {
 public:
  explicit ResourceHandle(engine::AssetRequest<T> reqHandle) : requestHandle(std::move(reqHandle)) {}
  const engine::AssetRequest<T>& RequestHandle() const { return requestHandle; }
  bool IsLoading() const { return !requestHandle.IsDone(); }

 private:
  engine::AssetRequest<T> requestHandle;
};

// One cached asset with its key; the asset is unset until its load completes.
template <class T>
class Resource {
 public:
  explicit Resource(std::string path) : resourcePath(std::move(path)) {}
  void OnLoadComplete(std::shared_ptr<const T> rsc) { resource = std::move(rsc); }
  const std::shared_ptr<const T>& Rsc() const { return resource; }
  const std::string& ResourcePath() const { return resourcePath; }

 private:
  std::string resourcePath;
  std::shared_ptr<const T> resource;
};

}  // namespace Orvane
