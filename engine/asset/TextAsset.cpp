/*
 * Copies the bytes unchanged into a shared TextAsset, so empty input gives an empty text, not
 * null.
 */
#include "engine/asset/TextAsset.h"

namespace engine {

std::shared_ptr<const TextAsset> DecodeTextAsset(const std::string& bytes, const std::string& /*key*/,
                                                 std::string& /*error*/) {
  return std::make_shared<const TextAsset>(TextAsset{bytes});
}

}  // namespace engine
