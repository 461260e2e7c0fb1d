#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The file of a (valid) key in the first folder, in the given order, that holds it as a regular
// file; nullopt when none does. Empty folder paths are skipped. Safe on any thread.
std::optional<std::filesystem::path> FindAssetFile(const std::vector<std::filesystem::path>& folders,
                                                   std::string_view key);

// Reads a whole file of at most maxBytes into bytes. On failure returns false and sets reason
// (what went wrong, without the key). Safe on any thread; never throws.
bool ReadAssetFile(const std::filesystem::path& path, std::size_t maxBytes, std::string& bytes,
                   std::string& reason);

}  // namespace engine
