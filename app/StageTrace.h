#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Ref.h"

class Enemy;
class Player;

namespace app {

// How a stage played by the bot went over time, for the map report: the squad's power and size
// every half second, and each block row as the squad's front reaches it.
class StageTrace {
 public:
  struct Sample {
    double seconds = 0.0;
    int power = 0;
    int members = 0;
    float leaderX = 0.0f;
    float frontZ = 0.0f;
  };
  struct RowReached {
    float z = 0.0f;
    double seconds = 0.0;
    int squadPower = 0;
    int hitPointsAtStart = 0;  // the row's blocks as authored
    int hitPointsLeft = 0;     // what was still standing when the squad got there
    int blocks = 0;
    int blocksLeft = 0;
  };

  // Takes the stage's block rows (blocks grouped by z; goal blocks left out) once the run starts.
  void Begin();
  // Once a frame while the stage runs; `seconds` since the stage began, `frontZ` the squad's front.
  void Step(const Player& player, double seconds, int members, float frontZ);

  const std::vector<Sample>& Samples() const { return m_samples; }
  const std::vector<RowReached>& Rows() const { return m_reached; }
  nlohmann::json ToJson() const;

  // A row counts as reached once the front is this close to it.
  static constexpr float kReachDistance = 1.5f;
  static constexpr double kSampleSeconds = 0.5;

 private:
  struct Row {
    float z = 0.0f;
    std::vector<engine::Ref<Enemy>> blocks;
    int hitPointsAtStart = 0;
    bool reached = false;
  };
  std::vector<Row> m_rows;
  std::vector<Sample> m_samples;
  std::vector<RowReached> m_reached;
  double m_nextSample = 0.0;
};

}  // namespace app
