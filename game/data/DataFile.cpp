/*
 * Moves a damaged file to an unused, time-stamped name in its own folder, then flushes that folder
 * so the rename reaches the disk. A failure before or during the rename leaves the file where it
 * was.
 */
#include "game/data/DataFile.h"

#include <fmt/core.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>

#include "engine/platform/AtomicFile.h"

namespace {

namespace fs = std::filesystem;

std::string Reason(const fs::path& path, std::string_view what, int error) {
  return fmt::format("{0}: {1}: {2}", path.string(), what, std::strerror(error));
}

fs::path FolderOf(const fs::path& path) {
  // A bare file name has an empty parent path, so "." stands in for the current folder.
  fs::path folder = path.parent_path();
  return folder.empty() ? fs::path(".") : folder;
}

std::string UtcStamp() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  // The remainder is the part within the current second: 5007 ms gives 7, printed as "007" by the
  // width in the format.
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  // gmtime_r fills the local struct, whereas gmtime would use a buffer shared between threads.
  gmtime_r(&seconds, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%S", &utc);
  return fmt::format("{0}.{1:03}Z", text, millis);
}

}  // namespace

std::optional<fs::path> DataFile::KeepAside(const fs::path& path, std::string& error) {
  const std::string base = path.string() + ".corrupt-" + UtcStamp();
  fs::path kept = base;
  // Two damaged files in the same millisecond must not overwrite one another.
  for (int suffix = 2; ::access(kept.c_str(), F_OK) == 0; ++suffix) {
    // After the plain name, "-2" to "-1000" are tried, which bounds the search at 1000 names.
    if (suffix > 1000) {
      error = path.string() + ": no free name to keep the damaged file under";
      return std::nullopt;
    }
    kept = base + "-" + std::to_string(suffix);
  }
  // rename replaces an existing target without complaint, which is why a free name is sought
  // first.
  if (::rename(path.c_str(), kept.c_str()) != 0) {
    error = Reason(path, "cannot rename to " + kept.filename().string(), errno);
    return std::nullopt;
  }
  std::string syncError;
  engine::SyncFolder(FolderOf(path), syncError);  // the rename happened; a failed flush changes nothing here
  return kept;
}
