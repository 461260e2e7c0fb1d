#include "game/data/DataFile.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>

namespace {

namespace fs = std::filesystem;

std::string Reason(const fs::path& path, std::string_view what, int error) {
  return fmt::format("{0}: {1}: {2}", path.string(), what, std::strerror(error));
}

// Closes a descriptor when it goes out of scope.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : m_fd(fd) {}
  ~FileDescriptor() {
    if (m_fd >= 0) ::close(m_fd);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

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

// Makes a rename inside the folder durable.
bool SyncFolder(const fs::path& folder, std::string& error) {
  FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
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

fs::path FolderOf(const fs::path& path) {
  fs::path folder = path.parent_path();
  return folder.empty() ? fs::path(".") : folder;
}

std::string UtcStamp() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%S", &utc);
  return fmt::format("{0}.{1:03}Z", text, millis);
}

}  // namespace

std::optional<std::string> DataFile::Read(const fs::path& path, std::size_t maxBytes, std::string& error) {
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!file.IsOpen()) {
    error = Reason(path, "cannot open", errno);
    return std::nullopt;
  }
  struct stat info {};
  if (::fstat(file.Get(), &info) != 0) {
    error = Reason(path, "cannot inspect", errno);
    return std::nullopt;
  }
  if (!S_ISREG(info.st_mode)) {
    error = path.string() + ": not a regular file";
    return std::nullopt;
  }
  if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
    error = fmt::format("{0}: {1} bytes, over the {2} byte limit", path.string(), info.st_size, maxBytes);
    return std::nullopt;
  }
  std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    const ssize_t result = ::read(file.Get(), bytes.data() + filled, bytes.size() - filled);
    if (result < 0) {
      if (errno == EINTR) continue;
      error = Reason(path, "cannot read", errno);
      return std::nullopt;
    }
    if (result == 0) break;  // shrank meanwhile: what is there is the content
    filled += static_cast<std::size_t>(result);
  }
  bytes.resize(filled);
  return bytes;
}

bool DataFile::WriteAtomically(const fs::path& path, std::string_view bytes, std::string& error) {
  // One fixed temporary name: a leftover from a killed write is simply overwritten next time, and
  // only one write of a file runs at a time.
  const fs::path temporary = fs::path(path.string() + ".tmp");
  {
    FileDescriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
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

std::optional<fs::path> DataFile::KeepAside(const fs::path& path, std::string& error) {
  const std::string base = path.string() + ".corrupt-" + UtcStamp();
  fs::path kept = base;
  // Two damaged files in the same millisecond must not overwrite one another.
  for (int suffix = 2; ::access(kept.c_str(), F_OK) == 0; ++suffix) {
    if (suffix > 1000) {
      error = path.string() + ": no free name to keep the damaged file under";
      return std::nullopt;
    }
    kept = base + "-" + std::to_string(suffix);
  }
  if (::rename(path.c_str(), kept.c_str()) != 0) {
    error = Reason(path, "cannot rename to " + kept.filename().string(), errno);
    return std::nullopt;
  }
  std::string syncError;
  SyncFolder(FolderOf(path), syncError);  // the rename happened; a failed flush changes nothing here
  return kept;
}
