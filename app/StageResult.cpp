/*
 * Turns one stage's result into a JSON object for the run report and a line of text for the
 * console. Both read the struct as it stands and change nothing, so its fields have to be filled
 * in first. The text leaves out the trace.
 */
#include "app/StageResult.h"

#include <sstream>

namespace app {

nlohmann::json StageResult::ToJson() const {
  // The stuck key is present either way: an object with the place and state, or null when there is
  // none.
  return {{"stageId", stageId},           {"frames", frames},
          {"simulatedSeconds", simulatedSeconds}, {"membersCollected", membersCollected},
          {"merges", merges},             {"finalLevels", finalLevels},
          {"totalPower", totalPower},     {"blocksBroken", blocksBroken},
          {"blocksTotal", blocksTotal},   {"moneyCollected", moneyCollected},
          {"gatesApplied", gatesApplied}, {"goalReached", goalReached},
          {"stuck", stuck ? nlohmann::json{{"x", stuck->x}, {"z", stuck->z}, {"state", stuck->state}}
                          : nlohmann::json(nullptr)},
          {"trace", trace}};
}

std::string StageResult::Summary() const {
  std::ostringstream out;
  out.precision(1);
  out << std::fixed << "stage " << stageId << ": " << (goalReached ? "goal reached" : "goal NOT reached") << " in "
      << simulatedSeconds << " s (" << frames << " frames); " << membersCollected << " members collected, " << merges
      << " merges, final levels [";
  // The separator goes before each level but the first: 3, 2, 2 prints as [3 2 2], and no levels
  // as [].
  for (std::size_t i = 0; i < finalLevels.size(); ++i) out << (i ? " " : "") << finalLevels[i];
  out << "], power " << totalPower << ", blocks " << blocksBroken << "/" << blocksTotal << ", money "
      << moneyCollected << ", gates " << gatesApplied;
  if (stuck) out << "; stuck at x " << stuck->x << ", z " << stuck->z << " in state " << stuck->state;
  return out.str();
}

}  // namespace app
