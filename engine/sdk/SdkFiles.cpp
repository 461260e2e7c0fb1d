/*
 * Formats UTC timestamps and appends to, replaces and removes files. The two writing helpers first
 * go through EnsureParent, so a path in a folder that does not exist yet still works. Errors come
 * back as results, with errno and error_code read inside.
 */
#include "engine/sdk/SdkFiles.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <system_error>

#include "engine/platform/AtomicFile.h"

namespace engine {

std::chrono::system_clock::time_point SystemNow() { return std::chrono::system_clock::now(); }

std::string FormatUtcTime(std::chrono::system_clock::time_point time) {
  using namespace std::chrono;
  const auto sinceEpoch = duration_cast<milliseconds>(time.time_since_epoch());
  // Rounds down instead of towards zero, which keeps the milliseconds in 0 to 999 before 1970 too:
  // -1 ms becomes second -1 plus 999 ms, printed as 23:59:59.999.
  const auto wholeSeconds = floor<seconds>(sinceEpoch);
  const std::time_t seconds = static_cast<std::time_t>(wholeSeconds.count());
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  const auto millis = (sinceEpoch - wholeSeconds).count();
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", utc.tm_year + 1900, utc.tm_mon + 1,
                     utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
}

namespace sdkfiles {
namespace fs = std::filesystem;

namespace {
bool EnsureParent(const fs::path& path) {
  std::error_code error;
  // An existing folder is no error to create_directories, and a bare file name has no parent to
  // create, so both give true.
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), error);
  return !error;
}
}  // namespace

bool AppendLine(const fs::path& path, std::string_view line) {
  if (!EnsureParent(path)) return false;
  // Without blocking and without following a link: a FIFO or link planted in the data folder
  // must neither stall the library's thread nor redirect its writes.
  const int fd =
      ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  struct stat info {};
  std::string bytes(line);
  bytes += '\n';
  // The type is checked on the open descriptor, so it describes the very file the bytes go to,
  // even if the path changes meanwhile.
  bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  // A write may take only part of the bytes; the loop goes on from there, retries after a signal,
  // and stops on any other error or a zero count.
  for (std::size_t written = 0; ok && written < bytes.size();) {
    const ssize_t count = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (count < 0 && errno == EINTR) continue;
    ok = count > 0;
    if (ok) written += static_cast<std::size_t>(count);
  }
  // close stands first so that it runs even when the write failed.
  return ::close(fd) == 0 && ok;
}

bool WriteWhole(const fs::path& path, std::string_view content, std::string& error) {
  if (!EnsureParent(path)) {
    error = path.parent_path().string() + ": cannot create the folder";
    return false;
  }
  return ReplaceFileAtomically(path, content, error);
}

bool Remove(const fs::path& path) {
  std::error_code error;
  fs::remove(path, error);
  // Removing a path that does not exist sets no error, so it counts as success.
  return !error && !fs::exists(path, error);
}

}  // namespace sdkfiles
}  // namespace engine
