#pragma once

#include <cstdint>
#include <string>

#include "game/core/GameDef.h"

// The user's choices kept in the user-data file; the fields, in this order, are the file's keys.
// A new record holds the reset defaults.
class UserDataInfo {
 public:
  std::int32_t consentPrivacyPolicyVersion = GameDef::InvalidPrivacyPolicyVersion;  // -1: no consent yet
  bool isTrackingEnable = true;           // data usage allowed (attribution, analytics)
  bool isDoNotSellMyInformation = false;  // opted out of the sale of personal information
  bool isSoundEnable = true;              // sound on
  bool isVibrationEnable = true;          // vibration on
  std::string country;                    // country chosen at the consent; empty until then

  // Sets every field to its reset default.
  void Clear() { *this = UserDataInfo{}; }
  // A record with every field at 0, false or the empty string: what a file without any key holds.
  static UserDataInfo Empty() { return UserDataInfo{0, false, false, false, false, {}}; }

  bool operator==(const UserDataInfo&) const = default;
};
