/*
 * Records a stage as two series: timed samples of the squad, and one entry for each block row its
 * front reaches. Begin clears the last run and groups the blocks into rows, Step adds to both
 * series, and ToJson packs them. Begin has to come before the first Step, with the blocks already
 * placed, because rows and starting hit points are taken only there.
 */
#include "app/StageTrace.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Find.h"
#include "engine/core/SceneObject.h"
#include "game/gameplay/Enemy.h"
#include "game/gameplay/Player.h"

namespace app {
namespace {
constexpr float kRowTolerance = 0.5f;  // blocks this close in z stand in one row
}  // namespace

void StageTrace::Begin() {
  m_rows.clear();
  m_samples.clear();
  m_reached.clear();
  m_nextSample = 0.0;
  for (Enemy* block : engine::FindObjectsOfType<Enemy>()) {
    if (block->IsGoalBlock()) continue;
    const float z = block->Owner().GetTransform().Position().z;
    // A row keeps the z of its first block. Blocks met at 10.0, 10.4 and 10.8 make two rows, since
    // 10.8 is measured against 10.0.
    auto row = std::find_if(m_rows.begin(), m_rows.end(),
                            [z](const Row& existing) { return std::fabs(existing.z - z) <= kRowTolerance; });
    if (row == m_rows.end()) row = m_rows.insert(m_rows.end(), Row{z, {}, 0, false});
    row->blocks.emplace_back(block);
    row->hitPointsAtStart += block->Hp();
  }
  // Sorted so that rows reached in the same step are recorded nearest first.
  std::sort(m_rows.begin(), m_rows.end(), [](const Row& a, const Row& b) { return a.z < b.z; });
}

void StageTrace::Step(const Player& player, double seconds, int members, float frontZ) {
  if (m_samples.empty()) m_nextSample = seconds;  // every half second from the run's first frame
  // The small allowance absorbs rounding in the time, so a sample due at 0.5 is still taken at
  // 0.4999999999.
  if (seconds + 1e-9 >= m_nextSample) {
    const float leaderX = player.Owner().GetTransform().Position().x;
    m_samples.push_back({seconds, player.TotalPower(), members, leaderX, frontZ});
    // Counts on from the due time, so a sample taken late at 0.51 is still followed by one due at
    // 1.0.
    m_nextSample += kSampleSeconds;
  }
  for (Row& row : m_rows) {
    // A row at z 20 is recorded once, when the front gets to 18.5.
    if (row.reached || frontZ < row.z - kReachDistance) continue;
    row.reached = true;
    RowReached reached{row.z, seconds, player.TotalPower(), row.hitPointsAtStart, 0,
                       static_cast<int>(row.blocks.size()), 0};
    for (const engine::Ref<Enemy>& block : row.blocks) {
      if (!block) continue;
      // A block that still exists with hit points below 0 adds nothing to the sum, but counts as
      // left.
      reached.hitPointsLeft += std::max(0, block->Hp());
      ++reached.blocksLeft;
    }
    m_reached.push_back(reached);
  }
}

nlohmann::json StageTrace::ToJson() const {
  nlohmann::json samples = nlohmann::json::array();
  for (const Sample& s : m_samples) {
    samples.push_back({{"t", s.seconds}, {"power", s.power}, {"members", s.members}, {"x", s.leaderX}, {"z", s.frontZ}});
  }
  nlohmann::json rows = nlohmann::json::array();
  for (const RowReached& r : m_reached) {
    rows.push_back({{"z", r.z},
                    {"t", r.seconds},
                    {"squadPower", r.squadPower},
                    {"hitPointsAtStart", r.hitPointsAtStart},
                    {"hitPointsLeft", r.hitPointsLeft},
                    {"blocks", r.blocks},
                    {"blocksLeft", r.blocksLeft}});
  }
  return {{"samples", std::move(samples)}, {"blockRows", std::move(rows)}};
}

}  // namespace app
