#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/data/GDSBuilder.h"
#include "game/data/StageDataInfo.h"

// The stage table, GameData/stage_data.json: for each stage id, the map to build.
class GDSStageData final : public GDSBuilder {
 public:
  // Creates the table fully initialised (paths formed, empty rows).
  GDSStageData();

  // "stage_data".
  std::string FileName() const override { return "stage_data"; }

  // The first row, in table order, whose stageId is `_stageId`; none when no row has it.
  std::optional<StageDataInfo> SearchDataInfo(std::int32_t _stageId) const;
  // The table's own rows, in file order (a rebuild without ResetData appends them again).
  std::vector<StageDataInfo>& GetDataList() { return m_dataList; }
  const std::vector<StageDataInfo>& GetDataList() const { return m_dataList; }

 protected:
  // Creates the empty row list.
  void OnInitialize() override;
  // Empties the row list.
  void OnResetData() override;
  // Parses the table text and appends its rows; logs an error naming the file and takes in
  // nothing when the text is not a valid table.
  bool OnEndLoadBuffer(const std::string& _buffer) override;

 private:
  std::vector<StageDataInfo> m_dataList;
};
