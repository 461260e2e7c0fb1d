/*
 * Gives a test real user data in a throwaway folder. The constructor makes the folder, points the
 * persistent-data path at it and runs frames until the creation task ends; the destructor releases
 * the data, resets the path and deletes the folder. Because path and data are process-wide, two
 * scopes must not overlap.
 */
#include "UserDataScope.h"

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/platform/Paths.h"
#include "engine/task/TaskHandle.h"
#include "engine/task/TaskRunner.h"
#include "game/data/GameDataUtility.h"

namespace devicetest {

UserDataScope::UserDataScope() {
  std::string pattern = (std::filesystem::temp_directory_path() / "squadsurge-vibration-XXXXXX").string();
  // mkdtemp() replaces the X characters in place, hence the mutable buffer. On failure m_dir stays
  // empty and no creation is started.
  if (mkdtemp(pattern.data()) == nullptr) return;
  m_dir = pattern;
  engine::Paths::SetPersistentDataDir(m_dir);
  engine::TaskHandle creation = m_runtime.AppTasks().Start(GameDataUtility::CreateGDDInstance());
  // The file work runs on a worker: frames go on until it ends, for a few seconds at most.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The deadline keeps a stuck creation from hanging the test run; IsReady() then tells the caller
  // whether it finished.
  while (creation.IsRunning() && std::chrono::steady_clock::now() < deadline) {
    m_runtime.RunFrame(1.0 / 60.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

UserDataScope::~UserDataScope() {
  GameDataUtility::ReleaseInstances();
  engine::Paths::SetPersistentDataDir({});
  std::error_code error;
  // The guard covers a folder that was never made. Passing `error` keeps a failed removal from
  // throwing out of the destructor.
  if (!m_dir.empty()) std::filesystem::remove_all(m_dir, error);
}

bool UserDataScope::IsReady() const {
  const GDDUserData* userData = GameDataUtility::GetUserData();
  return userData != nullptr && !userData->IsRunning();
}

void UserDataScope::SetVibration(bool enabled) {
  // Dereferences without a check, so the user data must exist.
  GameDataUtility::GetUserData()->SetVibrationEnable(enabled);
}

}  // namespace devicetest
