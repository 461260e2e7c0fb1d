/*
 * Reads a file in full while holding it to a size limit and to being a regular file.
 * ReadRegularFile opens first and then inspects the open descriptor, so the file it checks is the
 * file it reads even if the path is replaced meanwhile. Failures come back as a FileReadResult
 * built by Refused or TooLarge, and Descriptor closes the file on every return.
 */
#include "engine/platform/RegularFile.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace engine {
namespace {

FileReadResult Refused(std::string error) {
  FileReadResult result;
  result.status = FileReadResult::Status::Refused;
  result.error = std::move(error);
  return result;
}

FileReadResult TooLarge(std::string error) {
  FileReadResult result = Refused(std::move(error));
  result.status = FileReadResult::Status::TooLarge;
  return result;
}

std::string Reason(const std::filesystem::path& path, std::string_view what, int error) {
  return fmt::format("{0}: {1}: {2}", path.string(), what, std::strerror(error));
}

std::string_view KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

// Closes a descriptor when it goes out of scope.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

FileReadResult ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes) {
  // O_NONBLOCK: opening a FIFO without a writer, or some devices, would otherwise wait for ever.
  Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
  if (file.fd < 0) {
    // Saved at once, since building the message may change errno before the test below.
    const int error = errno;
    FileReadResult result = Refused(Reason(path, "cannot open", error));
    if (error == ENOENT || error == ENOTDIR) result.status = FileReadResult::Status::Missing;
    return result;
  }
  struct stat info {};
  if (::fstat(file.fd, &info) != 0) return Refused(Reason(path, "cannot inspect", errno));
  if (!S_ISREG(info.st_mode)) {
    return Refused(fmt::format("{0}: is {1}, not a regular file", path.string(), KindOf(info.st_mode)));
  }
  const auto size = static_cast<std::uintmax_t>(info.st_size);
  // Checked before allocating; passing it also means that size fits in size_t for the cast below.
  if (size > maxBytes)
    return TooLarge(fmt::format("{0}: {1} bytes, over the {2} byte limit", path.string(), size, maxBytes));
  FileReadResult result;
  result.bytes.resize(static_cast<std::size_t>(size));
  std::size_t filled = 0;
  // One byte past the limit is asked for, so that a file that grew meanwhile is caught.
  const std::size_t readLimit = maxBytes == SIZE_MAX ? maxBytes : maxBytes + 1;
  for (;;) {
    if (filled == result.bytes.size()) {
      if (filled >= readLimit) break;
      // A full buffer does not prove the end of the file, so it grows by up to 64 KiB and reading
      // goes on until read returns 0. With a limit of 100 and a file of 100 bytes it grows to 101:
      // a read of 0 then accepts the file, while one more byte makes filled 101 and the result
      // TooLarge.
      result.bytes.resize(std::min(readLimit, filled + 64 * 1024));
    }
    const ssize_t count = ::read(file.fd, result.bytes.data() + filled, result.bytes.size() - filled);
    if (count < 0) {
      // A signal arrived before any byte was read; filled is unchanged, so the same read is simply
      // repeated.
      if (errno == EINTR) continue;
      return Refused(Reason(path, "cannot read", errno));
    }
    if (count == 0) break;
    filled += static_cast<std::size_t>(count);
  }
  if (filled > maxBytes) {
    return TooLarge(
        fmt::format("{0}: grew past the {1} byte limit while being read", path.string(), maxBytes));
  }
  result.bytes.resize(filled);
  result.status = FileReadResult::Status::Read;
  return result;
}

}  // namespace engine
