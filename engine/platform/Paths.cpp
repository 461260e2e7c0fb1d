/*
 * Works out where assets and user data live, trying an explicit override first, then the
 * environment, then fallbacks. The overrides sit in one PathsState behind a mutex, which is held
 * only to copy, compare or replace a value and not during file system calls. AssetUrl builds on
 * AssetPath, which builds on AssetsDir and ResolveInside, so a path that fails the containment
 * check yields no URL.
 */
#include "engine/platform/Paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <system_error>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/platform/ProductInfo.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

struct PathsState {
  std::mutex mutex;
  fs::path assetsOverride;
  fs::path dataOverride;
  // The last folder EnsureCreated handled, so repeated calls for it skip the file system; empty
  // means none.
  fs::path lastDataDirCreated;
};

PathsState& State() {
  static PathsState state;
  return state;
}

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

fs::path HomeDir() {
  std::string home = Environment("HOME");
  if (!home.empty()) {
    return home;
  }
  // Services and some sandboxes run without HOME; the password database still knows it.
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when the system sets no fixed limit, and 16384 bytes are used then.
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  // A zero result with a null found means the user has no entry. The strings in entry point into
  // buffer, so pw_dir must be copied into the returned path before buffer goes.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
      found->pw_dir[0] != '\0') {
    return found->pw_dir;
  }
  return {};
}

fs::path DefaultDataDir() {
  fs::path xdg = Environment("XDG_DATA_HOME");
  // The XDG rules say a relative value is invalid and must be ignored.
  if (!xdg.empty() && xdg.is_absolute()) {
    return xdg / kProductId;
  }
  fs::path home = HomeDir();
  if (!home.empty()) {
    return home / ".local" / "share" / kProductId;
  }
  std::error_code error;
  fs::path temp = fs::temp_directory_path(error);
  Log::Warning("[Paths] neither XDG_DATA_HOME nor HOME is set: keeping data in the temporary folder");
  return (error ? fs::path("/tmp") : temp) / kProductId;
}

void EnsureCreated(const fs::path& dir) {
  PathsState& state = State();
  {
    std::lock_guard lock(state.mutex);
    if (state.lastDataDirCreated == dir) {
      return;
    }
    state.lastDataDirCreated = dir;
  }
  std::error_code error;
  fs::create_directories(dir, error);
  if (error) {
    Log::Error("[Paths] could not create the data folder '{0}': {1}", dir.string(), error.message());
  }
}

// The unreserved characters of RFC 3986 plus the slash, which FileUrl must leave alone as the path
// separator.
bool IsUrlSafe(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~' || c == '/';
}

}  // namespace

fs::path Paths::AssetsDir() {
  {
    PathsState& state = State();
    std::lock_guard lock(state.mutex);
    if (!state.assetsOverride.empty()) {
      return state.assetsOverride;
    }
  }
  std::string fromEnvironment = Environment("SQUADSURGE_ASSETS");
  if (!fromEnvironment.empty()) {
    return fromEnvironment;
  }
  fs::path exeDir = ExecutableDir();
  if (!exeDir.empty()) {
    fs::path besideExe = (exeDir / ".." / "assets").lexically_normal();
    std::error_code error;
    if (fs::is_directory(besideExe, error)) {
      return besideExe;
    }
  }
#ifdef SQUADSURGE_DEFAULT_ASSETS_DIR
  return fs::path(SQUADSURGE_DEFAULT_ASSETS_DIR);
#else
  static std::once_flag reported;
  // AssetsDir runs for each asset lookup, so without call_once a missing folder would fill the
  // log.
  std::call_once(reported, [] {
    Log::Error(
        "[Paths] no assets folder found: set SQUADSURGE_ASSETS or place assets beside the executable's "
        "folder");
  });
  return {};
#endif
}

void Paths::SetAssetsDir(fs::path dir) {
  PathsState& state = State();
  std::lock_guard lock(state.mutex);
  state.assetsOverride = std::move(dir);
}

fs::path Paths::PersistentDataDir() {
  fs::path dir;
  {
    PathsState& state = State();
    std::lock_guard lock(state.mutex);
    // Copied out under a lock that ends with this block, since EnsureCreated takes the same
    // non-recursive mutex.
    dir = state.dataOverride;
  }
  if (dir.empty()) {
    dir = DefaultDataDir();
  }
  EnsureCreated(dir);
  return dir;
}

void Paths::SetPersistentDataDir(fs::path dir) {
  PathsState& state = State();
  std::lock_guard lock(state.mutex);
  state.dataOverride = std::move(dir);
  state.lastDataDirCreated.clear();  // a folder set anew is created anew, even if it was removed
}

std::string_view Paths::ProductName() { return kProductName; }

fs::path Paths::ExecutableDir() {
  // The link is read once, at the first call; later calls return the cached folder, or the cached
  // empty path if reading failed.
  static const fs::path dir = [] {
    std::error_code error;
    fs::path exe = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : exe.parent_path();
  }();
  return dir;
}

std::optional<fs::path> Paths::AssetPath(std::string_view relativePath) {
  fs::path base = AssetsDir();
  std::optional<fs::path> resolved = ResolveInside(base, fs::path(relativePath));
  if (!resolved) {
    Log::Error("[Paths] refused asset path '{0}': it must be relative and stay inside the assets folder",
               relativePath);
  }
  return resolved;
}

std::string Paths::AssetUrl(std::string_view relativePath) {
  std::optional<fs::path> path = AssetPath(relativePath);
  return path ? FileUrl(*path) : std::string();
}

std::string Paths::FileUrl(const fs::path& path) {
  std::error_code error;
  fs::path absolute = fs::absolute(path, error);
  const std::string text = (error ? path : absolute).lexically_normal().string();
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string url = "file://";
  url.reserve(url.size() + text.size());
  // unsigned char keeps bytes above 0x7F positive for the shift and the table index: é, stored in
  // UTF-8 as C3 A9, becomes %C3%A9, and a space becomes %20.
  for (unsigned char c : text) {
    if (IsUrlSafe(c)) {
      url += static_cast<char>(c);
    } else {
      url += '%';
      url += kHex[c >> 4];
      url += kHex[c & 0x0F];
    }
  }
  return url;
}

std::optional<fs::path> Paths::ResolveInside(const fs::path& baseDir, const fs::path& relative) {
  // A NUL would cut the name short in C calls, and joining a rooted path with / would discard
  // baseDir.
  if (relative.native().find('\0') != std::string::npos || relative.has_root_path()) {
    return std::nullopt;
  }
  fs::path normal = relative.lexically_normal();
  if (normal.empty() || normal == ".") {
    return baseDir;
  }
  // Normalising leaves any surplus .. at the front, so checking the first component is enough:
  // a/../b becomes b and passes, a/../../b becomes ../b and is refused.
  if (*normal.begin() == "..") {
    return std::nullopt;
  }
  return baseDir / normal;
}

}  // namespace engine
