/*
 * Turns one format's behaviour settings into load and show results. Loads and shows step through
 * separate scripts with separate counters, but once a script has run out they draw from the same
 * generator, so the order in which the two kinds of request interleave changes the outcomes.
 */
#include "engine/sdk/AdOutcomePlan.h"

namespace engine {

AdOutcomePlan::AdOutcomePlan(const AdFormatBehaviour& behaviour, std::uint32_t seed)
    : m_behaviour(behaviour), m_random(seed) {}

bool AdOutcomePlan::Chance(double probability) {
  // Always draws, so that a rate of 0 or 1 keeps the later sequence where it would be otherwise.
  const double draw = std::uniform_real_distribution<double>(0.0, 1.0)(m_random);
  // The draw lies in [0, 1), so with the strict comparison a rate of 0 never succeeds and a rate
  // of 1 always does.
  return draw < probability;
}

AdOutcome AdOutcomePlan::NextLoad() {
  if (m_loadsScripted < m_behaviour.loadScript.size()) return m_behaviour.loadScript[m_loadsScripted++];
  if (Chance(m_behaviour.fillRate)) return AdOutcome{true, AdErrorCode::Unspecified};
  const std::vector<AdErrorCode>& codes = m_behaviour.failureCodes;
  if (codes.empty()) return AdOutcome{false, AdErrorCode::NoFill};
  // Both bounds are inclusive, hence the minus one; the empty list has already returned, so the
  // subtraction cannot wrap.
  const auto index = std::uniform_int_distribution<std::size_t>(0, codes.size() - 1)(m_random);
  return AdOutcome{false, codes[index]};
}

AdOutcome AdOutcomePlan::NextDisplay() {
  if (m_displaysScripted < m_behaviour.displayScript.size())
    return m_behaviour.displayScript[m_displaysScripted++];
  if (Chance(m_behaviour.displayFailureRate)) return AdOutcome{false, m_behaviour.displayFailureCode};
  return AdOutcome{true, AdErrorCode::Unspecified};
}

}  // namespace engine
