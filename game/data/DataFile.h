#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Keeping a damaged data file aside. Blocking: called on a worker thread. Never throws; failures
// come back with a reason naming the file.
class DataFile {
 public:
  // Renames a damaged file to <path>.corrupt-<UTC time> beside it so that it is kept for later
  // inspection; returns the new path, or none with `error` set.
  static std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& path,
                                                        std::string& error);
};
