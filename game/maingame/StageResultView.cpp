/*
 * Counts three end-of-stage numbers up to totals copied when the component is enabled. Enabling
 * also rewinds the clock, so showing the display again restarts the count with fresh totals. Each
 * update advances the clock, clamped to the count time, and redraws through the same easing step.
 */
#include "game/maingame/StageResultView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Text.h"
#include "game/gameplay/Player.h"
#include "game/maingame/StageStats.h"

void StageResultView::OnEnable() {
  const StageStats& stats = StageStats::Current();
  const Player* player = _Player.Get();
  m_totals = {player ? player->TotalPower() : 0, stats.blocksBroken, stats.moneyCollected};
  m_elapsed = 0.0f;
  // With a count time of zero or less, updates return early, so the totals must be written here.
  ShowAt(_CountTime > 0.0f ? 0.0f : 1.0f);
}

void StageResultView::Update() {
  if (_CountTime <= 0.0f || m_elapsed >= _CountTime) return;
  m_elapsed = std::min(m_elapsed + engine::Time::DeltaTime(), _CountTime);
  ShowAt(m_elapsed / _CountTime);
}

void StageResultView::ShowAt(float progress) {
  // Fast at first, settling on the total: the way a score counter reads.
  const float eased = 1.0f - (1.0f - progress) * (1.0f - progress);
  const std::array<engine::Text*, 3> texts{_PowerText.Get(), _BlocksText.Get(), _MoneyText.Get()};
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (!texts[i]) continue;
    // The last step writes the exact total, free of float rounding. Halfway, easing gives 0.75, so
    // a total of 10 shows 7.
    const int shown = progress >= 1.0f ? m_totals[i] : static_cast<int>(std::floor(m_totals[i] * eased));
    texts[i]->text = std::to_string(shown);
  }
}

void StageResultView::Describe(engine::ComponentType<StageResultView>& type) {
  type.Field("_Player", &StageResultView::_Player)
      .Field("_PowerText", &StageResultView::_PowerText)
      .Field("_BlocksText", &StageResultView::_BlocksText)
      .Field("_MoneyText", &StageResultView::_MoneyText)
      .Field("_CountTime", &StageResultView::_CountTime);
}
