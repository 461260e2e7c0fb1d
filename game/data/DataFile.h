#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Whole-file reads and crash-safe writes of the game's small read-write data files. Blocking:
// called on a worker thread. Never throws; failures come back with a reason naming the file.
class DataFile {
 public:
  // The whole content of an existing regular file of at most maxBytes; none with `error` set when it
  // is missing, not a regular file, larger, or cannot be read.
  static std::optional<std::string> Read(const std::filesystem::path& path, std::size_t maxBytes,
                                         std::string& error);

  // Replaces the file with `bytes` so that a kill or power loss at any moment leaves either the
  // old or the new content, never a mix: writes <path>.tmp in the same folder, flushes it to disk,
  // renames it over the file and flushes the folder. False with `error` set on failure (the old
  // file is then untouched).
  static bool WriteAtomically(const std::filesystem::path& path, std::string_view bytes, std::string& error);

  // Renames a damaged file to <path>.corrupt-<UTC time> beside it so that it is kept for later
  // inspection; returns the new path, or none with `error` set.
  static std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& path,
                                                        std::string& error);
};
