#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"

namespace app {

// The JSON report of a run: frame count, simulated time, every log line in order (with the frame
// and game time it was written in), and sections
// that subsystems add (ui snapshots, the game's per-stage results).
class RunReport {
 public:
  void SetFrames(std::uint64_t frames, double simulatedSeconds);
  void SetLog(const std::vector<engine::LogRecorder::Line>& lines);
  // Sets a top-level section (replacing an earlier one of that name).
  void SetSection(const std::string& name, nlohmann::json value);
  // Appends to a top-level list section.
  void Append(const std::string& name, nlohmann::json value);
  const nlohmann::json& Json() const { return m_json; }
  // Writes the report (indented); false, with an error log naming the file, when it cannot.
  bool WriteTo(const std::filesystem::path& file) const;

 private:
  nlohmann::json m_json = nlohmann::json::object();
};

}  // namespace app
