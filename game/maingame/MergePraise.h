#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "framework/ui/IPraiseWordManager.h"

namespace engine {
template <class T>
class ComponentType;
}

class Player;

// Praises a big merge: when the squad's merge ends with at least `_MinMerges` members absorbed,
// a praise word pops up over the squad through the resident praise-word manager, the bigger the
// merge the bigger the word. Smaller merges pass without a word.
class MergePraise : public engine::Component {
 public:
  engine::Ref<Player> _Player;
  int _MinMerges = 3;         // members absorbed for GOOD; each word after needs `_MergesPerWord` more
  int _MergesPerWord = 2;
  float _AnimationTime = 1.1f;

  // The word for a merge that absorbed `merges` members, or nullopt for a merge too small to praise.
  std::optional<Orvane::PraiseWord> WordFor(int merges) const;

  static void Describe(engine::ComponentType<MergePraise>& type);

  // Every frame: notices the end of the merge.
  void Update() override;

 private:
  void Praise(Orvane::PraiseWord word);

  bool m_merging = false;
};
