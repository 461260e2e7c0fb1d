#pragma once

#include <optional>
#include <string>

// Per-run values kept in memory only (never saved).
class TempGameData {
 public:
  // The first game scene, written by the start-up sequence and read by the preload scene; unset
  // until the start-up writes it.
  std::optional<std::string> firstSceneName;
};
