/*
 * Creates the game data stores and drives their builds as frame tasks, suspending until the
 * running flags drop. A wait ends after a failed build too, so completion does not prove that data
 * was loaded.
 */
#include "game/data/GameDataUtility.h"

#include <algorithm>
#include <vector>

namespace {

template <class Builder>
bool AnyRunning(const std::vector<Builder*>& builders) {
  return std::any_of(builders.begin(), builders.end(),
                     [](const Builder* builder) { return builder->IsRunning(); });
}

}  // namespace

engine::Task GameDataUtility::CreateGDSInstance() {
  std::vector<GDSBuilder*> builders;
  s_stageData = std::make_unique<GDSStageData>();
  builders.push_back(s_stageData.get());
  co_await engine::WaitWhile([&builders] { return AnyRunning(builders); });
  for (GDSBuilder* builder : builders) builder->Build();
  // Build raises the running flag before it returns, so this wait cannot slip past a build that
  // has just started.
  co_await engine::WaitWhile([&builders] { return AnyRunning(builders); });
}

engine::Task GameDataUtility::CreateGDDInstance() {
  std::vector<GDDBuilder*> builders;
  s_userData = std::make_unique<GDDUserData>();
  builders.push_back(s_userData.get());
  for (GDDBuilder* builder : builders) builder->Build();
  co_await engine::WaitWhile([&builders] { return AnyRunning(builders); });
}

void GameDataUtility::ReleaseInstances() {
  s_stageData.reset();
  s_userData.reset();
  s_tempGameData = TempGameData{};
}
