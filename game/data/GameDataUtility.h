#pragma once

#include <memory>

#include "engine/task/Task.h"
#include "game/data/GDDUserData.h"
#include "game/data/GDSStageData.h"
#include "game/data/TempGameData.h"

// Holder of the process-wide game data: the stage table, the user data and the per-run values.
// The start-up sequence runs CreateGDSInstance to its end, then CreateGDDInstance.
class GameDataUtility {
 public:
  // The stage table; none before CreateGDSInstance has created it.
  static GDSStageData* GetStageData() { return s_stageData.get(); }
  // The user data; none before CreateGDDInstance has created it.
  static GDDUserData* GetUserData() { return s_userData.get(); }
  // The per-run values.
  static TempGameData& GetTempGameData() { return s_tempGameData; }

  // Frame task: creates the stage table, stores it and builds it; ends once no builder runs.
  static engine::Task CreateGDSInstance();
  // Frame task: creates the user data (saving the defaults when its file is missing), stores it and
  // builds it; ends once no builder runs.
  static engine::Task CreateGDDInstance();

  // Drops the stage table and the user data (waiting for user-data work in flight), so that a test
  // can start again from nothing. The game never calls it.
  static void ReleaseInstances();

 private:
  static inline std::unique_ptr<GDSStageData> s_stageData;
  static inline std::unique_ptr<GDDUserData> s_userData;
  static inline TempGameData s_tempGameData;
};
