// libFuzzer target: arbitrary bytes as the packaged services configuration and the data folder's
// override, merged key by key. The input is split at its first NUL byte (none: only a packaged
// file); both halves are written to files and read back the way a start reads them. Loading
// must never crash, throw or hang, and the stand-in's settings always keep within their bounds.

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/Log.h"
#include "engine/sdk/ServiceSettings.h"

using engine::ServiceSettings;

namespace {

// The folder the two files go to: SQUADSURGE_FUZZ_SCRATCH (run.sh makes one in memory and removes
// it afterwards; rewriting files on disk each run would make the run I/O-bound), else a new temp
// folder that is left behind.
const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = [] {
    engine::Log::SetConsoleLevel(engine::LogLevel::Off);
    if (const char* scratch = std::getenv("SQUADSURGE_FUZZ_SCRATCH")) return std::filesystem::path(scratch);
    std::string pattern = (std::filesystem::temp_directory_path() / "squadsurge-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return std::filesystem::path(pattern);
  }();
  return folder;
}

std::filesystem::path WriteFile(const char* name, std::string_view bytes) {
  const std::filesystem::path path = Folder() / name;
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path;
}

bool Within(double value, double min, double max) { return value >= min && value <= max; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find('\0');
  const std::filesystem::path packaged = WriteFile("packaged.json", input.substr(0, split));
  std::optional<std::filesystem::path> override;
  if (split != std::string_view::npos) override = WriteFile("services.json", input.substr(split + 1));
  const ServiceSettings settings = ServiceSettings::LoadFiles(packaged, override);
  const engine::AdServiceSettings& ads = settings.ads;
  if (!(ads.bannerRefreshSeconds == 0.0 || Within(ads.bannerRefreshSeconds, 1.0, 86400.0))) std::abort();
  for (const engine::AdFormatBehaviour* format : {&ads.interstitial, &ads.banner}) {
    if (!Within(format->loadLatencySeconds, 0.0, 86400.0) || !Within(format->fillRate, 0.0, 1.0))
      std::abort();
    if (format->failureCodes.empty()) std::abort();
  }
  if (!Within(settings.analytics.fetchTimeoutSeconds, 0.1, 86400.0)) std::abort();
  return 0;
}
