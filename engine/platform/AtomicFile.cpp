#include "engine/platform/AtomicFile.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string Reason(const fs::path& path, std::string_view what, int error) {
  return fmt::format("{0}: {1}: {2}", path.string(), what, std::strerror(error));
}

// Closes a descriptor when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int fd) : m_fd(fd) {}
  ~Descriptor() {
    if (m_fd >= 0) ::close(m_fd);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int Get() const { return m_fd; }
  bool IsOpen() const { return m_fd >= 0; }
  // Closes now, reporting the error that close() may carry for buffered writes.
  int Close() {
    const int result = ::close(m_fd);
    m_fd = -1;
    return result;
  }

 private:
  int m_fd;
};

bool WriteAll(int fd, std::string_view bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t result = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (result < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    written += static_cast<std::size_t>(result);
  }
  return true;
}

fs::path FolderOf(const fs::path& path) {
  fs::path folder = path.parent_path();
  return folder.empty() ? fs::path(".") : folder;
}

// A rename would turn a device node or FIFO into a regular file (and fails on a folder only
// later, after the write): anything there that is not a regular file, followed through links,
// is refused up front.
bool TargetIsReplaceable(const fs::path& path, std::string& error) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) return true;
    error = Reason(path, "cannot inspect", errno);
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    error = path.string() + ": is there but is not a regular file; it is not replaced";
    return false;
  }
  return true;
}

// Creates the temporary afresh. A leftover from a killed write, or anything planted under the
// name, is unlinked first (a link is removed, never followed); O_EXCL | O_NOFOLLOW then make sure
// the file written is the one just created.
int CreateTemporary(const fs::path& temporary) {
  if (::unlink(temporary.c_str()) != 0 && errno != ENOENT) return -1;
  return ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
}

}  // namespace

bool SyncFolder(const fs::path& folder, std::string& error) {
  Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir.IsOpen()) {
    error = Reason(folder, "cannot open the folder to flush it", errno);
    return false;
  }
  if (::fsync(dir.Get()) != 0) {
    error = Reason(folder, "cannot flush the folder", errno);
    return false;
  }
  return true;
}

bool ReplaceFileAtomically(const fs::path& path, std::string_view bytes, std::string& error) {
  if (!TargetIsReplaceable(path, error)) return false;
  // One fixed temporary name: only one write of a file runs at a time, and a leftover from a
  // killed write is cleared by the next.
  const fs::path temporary = fs::path(path.string() + ".tmp");
  {
    Descriptor file(CreateTemporary(temporary));
    if (!file.IsOpen()) {
      error = Reason(temporary, "cannot create", errno);
      return false;
    }
    bool ok = WriteAll(file.Get(), bytes);
    if (!ok) {
      error = Reason(temporary, "cannot write", errno);
    } else if (::fsync(file.Get()) != 0) {
      error = Reason(temporary, "cannot flush to disk", errno);
      ok = false;
    } else if (file.Close() != 0) {
      error = Reason(temporary, "cannot close", errno);
      ok = false;
    }
    if (!ok) {
      ::unlink(temporary.c_str());
      return false;
    }
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    error = Reason(path, "cannot replace with " + temporary.filename().string(), errno);
    ::unlink(temporary.c_str());
    return false;
  }
  return SyncFolder(FolderOf(path), error);
}

}  // namespace engine
