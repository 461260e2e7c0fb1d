#include "game/data/GDSStageData.h"

#include "engine/platform/Log.h"
#include "game/data/StageTableJson.h"

GDSStageData::GDSStageData() { Initialize(); }

std::optional<StageDataInfo> GDSStageData::SearchDataInfo(std::int32_t _stageId) const {
  for (const StageDataInfo& row : m_dataList) {
    if (row.stageId == _stageId) return row;
  }
  return std::nullopt;
}

void GDSStageData::OnInitialize() { m_dataList = {}; }

void GDSStageData::OnResetData() { m_dataList.clear(); }

bool GDSStageData::OnEndLoadBuffer(const std::string& _buffer) {
  std::string error;
  std::optional<std::vector<StageDataInfo>> rows = StageTableJson::Read(_buffer, error);
  if (!rows) {
    // Half a table could send a stage to the wrong map; nothing of it is taken in.
    engine::Log::Error("[GDSStageData] {0} is not a valid stage table: {1}", FullPath(), error);
    return false;
  }
  m_dataList.insert(m_dataList.end(), rows->begin(), rows->end());
  return true;
}
