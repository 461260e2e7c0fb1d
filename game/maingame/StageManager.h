#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/task/Task.h"
#include "framework/core/SceneSingleton.h"
#include "game/data/StageDataInfo.h"

namespace engine {
template <class T>
class ComponentType;
}

// Builds the stage of the main game scene: looks the stage up in the stage table, loads its map
// template by asset key and places a copy under the stage parent. Created by the main game scene
// controller in the main game scene, so every stage starts with a fresh one.
class StageManager : public Orvane::SceneSingleton<StageManager> {
 public:
  // The asset key pattern of a map template; {0} is the map id.
  static inline const std::string MapPrefabAddress = "Map/Map_{0}.prefab";

  // The placed map, or nullptr.
  engine::SceneObject* MapObj() const { return mapObj.Get(); }
  // The stage table row of the last build request that got past the busy checks; unset when
  // none did or that stage id had no row.
  const std::optional<::StageDataInfo>& StageDataInfo() const { return stageDataInfo; }
  // The row's stage id; -1 without a row.
  std::int32_t StageId() const { return stageDataInfo ? stageDataInfo->stageId : -1; }
  // The row's map id; -1 without a row.
  std::int32_t MapId() const { return stageDataInfo ? stageDataInfo->mapId : -1; }
  bool IsInitialized() const { return isInitialized; }
  // Whether a build is in progress.
  bool IsLoading() const { return isLoading; }
  // Whether a build has run to its end (with or without a map).
  bool IsBuild() const { return isBuild; }

  // Keeps the parent the map goes under; always true.
  bool Initialize(engine::SceneObject* _stageParent);
  // Starts building the stage; false (after a warning) before Initialize, while a build runs, or
  // when the stage table has no row for the id. Loading is already under way when it returns true.
  bool BuildStage(std::int32_t _stageId);

  // A designer's choice of map (--map): every later build places this map instead of the one its
  // stage table row names. Unset (the default), the row decides.
  static void SetMapOverride(std::optional<std::int32_t> _mapId) { mapOverride = _mapId; }
  static std::optional<std::int32_t> MapOverride() { return mapOverride; }

  // Registers the type for scene data (it has no editor-set fields).
  static void Describe(engine::ComponentType<StageManager>& type);

 private:
  // The build: loading from start to end, whether or not a map could be placed.
  engine::Task BuildStageFlow(::StageDataInfo _info);
  // Loads the map template of the id and places a copy under the stage parent.
  engine::Task BuildMap(std::int32_t _mapId);
  // Where the map goes: the stage parent, or the scene root when it is unset or gone.
  engine::SceneObject* MapParent() const;

  static inline std::optional<std::int32_t> mapOverride;

  engine::Ref<engine::SceneObject> mapObj;
  std::optional<::StageDataInfo> stageDataInfo;
  engine::Ref<engine::SceneObject> stageParent;
  bool isInitialized = false;
  bool isLoading = false;
  bool isBuild = false;
};
