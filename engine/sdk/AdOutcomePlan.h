#pragma once

#include <cstddef>
#include <cstdint>
#include <random>

#include "engine/sdk/ServiceSettings.h"

namespace engine {

// Decides the outcomes of one ad format's loads and shows: the scripted ones first, in order,
// then draws from a generator seeded once, so a run with the same seed and the same requests
// gets the same outcomes whatever the threads' timing. Not thread-safe: the owner locks.
class AdOutcomePlan {
 public:
  AdOutcomePlan(const AdFormatBehaviour& behaviour, std::uint32_t seed);

  // The outcome of the next load request.
  AdOutcome NextLoad();
  // The outcome of the next show request.
  AdOutcome NextDisplay();

 private:
  bool Chance(double probability);

  AdFormatBehaviour m_behaviour;
  std::mt19937 m_random;
  std::size_t m_loadsScripted = 0;
  std::size_t m_displaysScripted = 0;
};

}  // namespace engine
