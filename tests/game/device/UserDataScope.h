#pragma once

#include <filesystem>

#include "engine/core/Runtime.h"

namespace devicetest {

// The game's user data, created the way start-up creates it (GameDataUtility::CreateGDDInstance
// run to its end) in a temporary persistent-data folder; dropped again, folder and all, at the
// end of the scope.
class UserDataScope {
 public:
  UserDataScope();
  ~UserDataScope();
  UserDataScope(const UserDataScope&) = delete;
  UserDataScope& operator=(const UserDataScope&) = delete;

  // Whether the user data exists and its start-up work has ended.
  bool IsReady() const;
  // Flips the user's vibration switch in memory, as the settings screen does.
  static void SetVibration(bool enabled);

 private:
  std::filesystem::path m_dir;
  engine::Runtime m_runtime;
};

}  // namespace devicetest
