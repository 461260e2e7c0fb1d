#include "app/RunReport.h"

#include <cstdio>
#include <string>

#include "engine/platform/AtomicFile.h"

namespace app {

void RunReport::SetFrames(std::uint64_t frames, double simulatedSeconds) {
  m_json["frames"] = frames;
  m_json["simulatedSeconds"] = simulatedSeconds;
}

void RunReport::SetLog(const std::vector<engine::LogRecorder::Line>& lines) {
  nlohmann::json log = nlohmann::json::array();
  for (const auto& line : lines) {
    log.push_back({{"frame", line.stamp.frame},
                   {"time", line.stamp.time},
                   {"level", engine::LevelName(line.level)},
                   {"text", line.text}});
  }
  m_json["log"] = std::move(log);
}

void RunReport::SetSection(const std::string& name, nlohmann::json value) { m_json[name] = std::move(value); }

void RunReport::Append(const std::string& name, nlohmann::json value) {
  if (!m_json.contains(name) || !m_json[name].is_array()) m_json[name] = nlohmann::json::array();
  m_json[name].push_back(std::move(value));
}

bool RunReport::WriteTo(const std::filesystem::path& file) const {
  // Log texts may hold bytes that are not UTF-8 (a bad data file); replace rather than throw.
  const std::string text = m_json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  std::string error;
  if (!engine::ReplaceFileAtomically(file, text, error)) {
    engine::Log::Error("[Report] cannot write the report file: {0}", error);
    // The run exits 1 for it: say why even when the console shows no log lines (--quiet).
    if (engine::Log::ConsoleLevel() > engine::LogLevel::Error) {
      std::fprintf(stderr, "squadsurge: cannot write the report file: %s\n", error.c_str());
    }
    return false;
  }
  return true;
}

}  // namespace app
