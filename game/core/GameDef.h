#pragma once

#include <cstdint>

// Fixed game constants.
class GameDef {
 public:
  // The consent version meaning that no consent has been given yet.
  static inline const std::int32_t InvalidPrivacyPolicyVersion = -1;
};
