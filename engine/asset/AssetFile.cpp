#include "engine/asset/AssetFile.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <system_error>

#include "engine/platform/Paths.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

std::string TooLarge(std::uintmax_t size, std::size_t maxBytes) {
  return "the file is too large (" + std::to_string(size) + " bytes, the limit is " +
         std::to_string(maxBytes) + ")";
}

}  // namespace

std::optional<fs::path> FindAssetFile(const std::vector<fs::path>& folders, std::string_view key) {
  for (const fs::path& folder : folders) {
    if (folder.empty()) {
      continue;
    }
    std::optional<fs::path> candidate = Paths::ResolveInside(folder, fs::path(key));
    std::error_code error;
    if (candidate && fs::is_regular_file(*candidate, error)) {
      return candidate;
    }
  }
  return std::nullopt;
}

bool ReadAssetFile(const fs::path& path, std::size_t maxBytes, std::string& bytes, std::string& reason) {
  // Checked before reading so that an oversized file costs nothing.
  std::error_code sizeError;
  const std::uintmax_t size = fs::file_size(path, sizeError);
  if (!sizeError && size > maxBytes) {
    reason = TooLarge(size, maxBytes);
    return false;
  }
  errno = 0;
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    reason = "cannot open " + path.string() + ": " + std::generic_category().message(errno);
    return false;
  }
  bytes.clear();
  if (!sizeError) {
    bytes.reserve(static_cast<std::size_t>(size));
  }
  // Read to the end rather than trust the size: the file may change meanwhile.
  char buffer[64 * 1024];
  for (;;) {
    const std::size_t count = std::fread(buffer, 1, sizeof buffer, file.get());
    if (bytes.size() + count > maxBytes) {
      reason = "the file grew past the size limit of " + std::to_string(maxBytes) + " bytes while being read";
      return false;
    }
    bytes.append(buffer, count);
    if (count < sizeof buffer) {
      break;
    }
  }
  if (std::ferror(file.get())) {
    reason = "cannot read " + path.string() + ": " + std::generic_category().message(errno);
    return false;
  }
  return true;
}

}  // namespace engine
