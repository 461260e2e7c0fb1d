#include "game/maingame/StageManager.h"

#include <fmt/format.h>

#include "engine/asset/AssetLoader.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Prefab.h"
#include "game/data/GameDataUtility.h"
#include "game/maingame/StageStats.h"

using engine::Log;

bool StageManager::Initialize(engine::SceneObject* _stageParent) {
  stageParent = engine::Ref<engine::SceneObject>(_stageParent);
  isInitialized = true;
  return true;
}

bool StageManager::BuildStage(std::int32_t _stageId) {
  if (!isInitialized) {
    Log::Warning("[StageManager] 未初期化の状態でBuildStageされました。Initializeを呼んでください。");
    return false;
  }
  if (isLoading) {
    Log::Warning("[StageManager] ロード中にBuildStageが呼び出されました。");
    return false;
  }
  const GDSStageData* table = GameDataUtility::GetStageData();
  stageDataInfo = table ? table->SearchDataInfo(_stageId) : std::nullopt;
  if (!stageDataInfo) {
    Log::Warning("[StageManager] 存在しないステージIDで構築しようとしています。StageId:{0}", _stageId);
    return false;
  }
  if (mapOverride) stageDataInfo->mapId = *mapOverride;
  StageStats::Reset();
  StartTask(BuildStageFlow(*stageDataInfo));
  // The flow raises the flag before its first wait; only an inactive object refuses to run it
  // (the engine logs that), and then nothing is loading.
  return isLoading;
}

engine::Task StageManager::BuildStageFlow(::StageDataInfo _info) {
  isLoading = true;
  co_await StartTask(BuildMap(_info.mapId));
  // A failed map still ends the build, so the scene waiting on IsLoading goes on.
  isLoading = false;
  isBuild = true;
}

engine::Task StageManager::BuildMap(std::int32_t _mapId) {
  const std::string key = fmt::format(fmt::runtime(MapPrefabAddress), _mapId);
  Log::Info("[StageManager]:LoadAssetAsync Begin:{0}", key);
  // Never released: the loader keeps the template cached for later stages.
  const engine::AssetRequest<engine::Prefab> request =
      engine::Runtime::Current().Assets().LoadAsync<engine::Prefab>(key);
  const engine::AssetRequest<engine::Prefab>* pending = &request;  // a raw pointer: see Task.h
  co_await engine::WaitUntil([pending] { return pending->IsDone(); });
  Log::Info("[StageManager]:LoadAssetAsync IsDone:{0}", key);
  const std::shared_ptr<const engine::Prefab> prefab = request.Result();
  if (request.Status() == engine::AssetStatus::Failed || !prefab) {
    Log::Error("[StageManager] MapPrefabロードに失敗しました:{0}", key);
    co_return;
  }
  // The copy keeps the template's own local placement under the parent.
  engine::SceneObject* map = engine::Instantiate(*prefab, MapParent());
  if (map) mapObj = engine::Ref<engine::SceneObject>(map);
}

engine::SceneObject* StageManager::MapParent() const {
  if (stageParent) return stageParent.Get();
  if (stageParent.Raw()) {
    Log::Warning("[StageManager] the stage parent was destroyed; the map is placed at the scene root");
  }
  return nullptr;
}

void StageManager::Describe(engine::ComponentType<StageManager>& type) { (void)type; }
