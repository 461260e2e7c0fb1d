#pragma once

#include <memory>
#include <string>

namespace engine {

class Prefab;

// A field that names a prefab template by asset key ("Item/money.prefab"). The loader fills in
// the template while it loads the file that sets the field, so Get() is ready in Awake.
struct PrefabRef {
  std::string key;
  std::shared_ptr<const Prefab> prefab;

  // Whether the template is loaded.
  bool IsSet() const { return prefab != nullptr; }
  explicit operator bool() const { return IsSet(); }
  // The template, or nullptr.
  const Prefab* Get() const { return prefab.get(); }
};

}  // namespace engine
