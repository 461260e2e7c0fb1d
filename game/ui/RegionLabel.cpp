/*
 * Chooses a label's text at each enable from the stored country.
 */
#include "game/ui/RegionLabel.h"

#include "engine/core/SceneObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Text.h"
#include "game/consent/Region.h"
#include "game/data/GameDataUtility.h"

void RegionLabel::OnEnable() {
  engine::Text* label = Owner().GetComponent<engine::Text>();
  if (!label) return;
  // Captured at the first enable only: later the label may already hold `_TextForJP`, and the
  // layout's wording would be lost. Missing user data or an empty `_TextForJP` also falls back to
  // it.
  if (!m_layoutText) m_layoutText = label->text;
  const GDDUserData* userData = GameDataUtility::GetUserData();
  const bool japanese = userData && Region::IsJP(userData->Country()) && !_TextForJP.empty();
  label->text = japanese ? _TextForJP : *m_layoutText;
}

void RegionLabel::Describe(engine::ComponentType<RegionLabel>& type) {
  type.Field("_TextForJP", &RegionLabel::_TextForJP);
}
