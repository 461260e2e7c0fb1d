#include "engine/sdk/SdkFiles.h"

#include <fmt/format.h>

#include <ctime>
#include <fstream>
#include <system_error>

#include "engine/platform/AtomicFile.h"

namespace engine {

std::chrono::system_clock::time_point SystemNow() { return std::chrono::system_clock::now(); }

std::string FormatUtcTime(std::chrono::system_clock::time_point time) {
  using namespace std::chrono;
  const auto sinceEpoch = duration_cast<milliseconds>(time.time_since_epoch());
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
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), error);
  return !error;
}
}  // namespace

bool AppendLine(const fs::path& path, std::string_view line) {
  if (!EnsureParent(path)) return false;
  std::ofstream out(path, std::ios::binary | std::ios::app);
  if (!out) return false;
  out.write(line.data(), static_cast<std::streamsize>(line.size()));
  out.put('\n');
  return static_cast<bool>(out.flush());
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
  return !error && !fs::exists(path, error);
}

}  // namespace sdkfiles
}  // namespace engine
