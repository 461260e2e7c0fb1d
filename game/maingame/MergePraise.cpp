#include "game/maingame/MergePraise.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/PraiseWordManager.h"
#include "game/gameplay/Player.h"
#include "game/maingame/StageStats.h"

namespace {

// Where the word appears and how far it rises, as parts of the screen: above the squad.
constexpr float kPointHeight = 0.6f;
constexpr float kRise = 0.06f;

}  // namespace

std::optional<Orvane::PraiseWord> MergePraise::WordFor(int merges) const {
  if (merges < _MinMerges) return std::nullopt;
  const int step = std::max(1, _MergesPerWord);
  const int index = std::min((merges - _MinMerges) / step, Orvane::kPraiseWordCount - 1);
  return static_cast<Orvane::PraiseWord>(index);
}

void MergePraise::Update() {
  const Player* player = _Player.Get();
  if (!player) return;
  const bool merging = player->GetState() == Player::State::Merge;
  const bool ended = m_merging && !merging;
  m_merging = merging;
  if (!ended) return;
  // One merge per stage, so the stage's count is this merge's.
  if (const auto word = WordFor(StageStats::Current().merges)) Praise(*word);
}

void MergePraise::Praise(Orvane::PraiseWord word) {
  Orvane::PraiseWordManager* manager = Orvane::PraiseWordManager::Instance();
  if (!manager) return;
  const engine::ScreenRect screen = engine::ScreenRectOf(manager->Owner());
  // The manager's points are canvas pixels from the bottom-left corner.
  const engine::Vec3 point(screen.width * 0.5f, screen.height * kPointHeight, 0.0f);
  manager->ShowOnce(word, point, _AnimationTime, screen.height * kRise);
}

void MergePraise::Describe(engine::ComponentType<MergePraise>& type) {
  type.Field("_Player", &MergePraise::_Player)
      .Field("_MinMerges", &MergePraise::_MinMerges)
      .Field("_MergesPerWord", &MergePraise::_MergesPerWord)
      .Field("_AnimationTime", &MergePraise::_AnimationTime);
}
