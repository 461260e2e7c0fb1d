#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace app {

// What one stage played by the bot came to, as the run report and the console show it.
struct StageResult {
  int stageId = 0;
  std::uint64_t frames = 0;        // from the stage's first frame to its end
  double simulatedSeconds = 0.0;
  int membersCollected = 0;
  int merges = 0;
  std::vector<int> finalLevels;    // levels of the squad's members still standing, in row order
  int totalPower = 0;
  int blocksBroken = 0;
  int blocksTotal = 0;
  int moneyCollected = 0;
  int gatesApplied = 0;
  bool goalReached = false;
  // Where the squad was when the bot gave up on a stage that did not end in time.
  struct StuckAt {
    float x = 0.0f;
    float z = 0.0f;
    std::string state;
  };
  std::optional<StuckAt> stuck;
  nlohmann::json trace = nlohmann::json::object();  // StageTrace::ToJson: power over time, block rows

  nlohmann::json ToJson() const;
  // One line for people: "stage 0: goal reached in 52.3 s, 7 members, ...".
  std::string Summary() const;
};

}  // namespace app
