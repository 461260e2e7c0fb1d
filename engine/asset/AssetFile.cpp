/*
 * Turns an asset key into a file on disk and a file into bytes, reporting failure through the
 * return value and, for reads, a reason.
 */
#include "engine/asset/AssetFile.h"

#include <system_error>
#include <utility>

#include "engine/platform/Paths.h"
#include "engine/platform/RegularFile.h"

namespace engine {
namespace fs = std::filesystem;

std::optional<fs::path> FindAssetFile(const std::vector<fs::path>& folders, std::string_view key) {
  for (const fs::path& folder : folders) {
    if (folder.empty()) {
      continue;
    }
    std::optional<fs::path> candidate = Paths::ResolveInside(folder, fs::path(key));
    // The error_code overload does not throw, so a folder that cannot be examined only sends the
    // search on to the next one.
    std::error_code error;
    if (candidate && fs::is_regular_file(*candidate, error)) {
      return candidate;
    }
  }
  return std::nullopt;
}

bool ReadAssetFile(const fs::path& path, std::size_t maxBytes, std::string& bytes, std::string& reason) {
  FileReadResult file = ReadRegularFile(path, maxBytes);
  if (!file.Ok()) {
    reason =
        file.status == FileReadResult::Status::TooLarge ? "the file is too large: " + file.error : file.error;
    return false;
  }
  bytes = std::move(file.bytes);
  return true;
}

}  // namespace engine
