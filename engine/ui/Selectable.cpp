/*
 * Tracks which fingers press a control and turns that, with its interactable state, into a tint on
 * the target graphic. The pointer events only update the finger list; the colour changes at the
 * next ApplyTint.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Selectable::IsInteractable() const {
  return interactable && IsActiveAndEnabled() && CanvasGroup::InteractableAt(Owner());
}

Graphic* Selectable::TargetGraphic() const {
  if (Graphic* target = targetGraphic.Get()) return target;
  return Owner().GetComponent<Graphic>();
}

void Selectable::ApplyTint() const {
  Graphic* target = TargetGraphic();
  if (!target) return;
  if (!IsInteractable()) {
    target->SetTint(disabledColor);
  } else {
    target->SetTint(IsPressed() ? pressedColor : normalColor);
  }
}

void Selectable::OnPointerDown(const PointerEvent& event) {
  if (!IsInteractable()) return;
  // Listing a finger once keeps a repeated down event from counting twice.
  if (std::find(m_pressingFingers.begin(), m_pressingFingers.end(), event.fingerId) ==
      m_pressingFingers.end()) {
    m_pressingFingers.push_back(event.fingerId);
  }
}

// Does not check IsInteractable, so a control made non-interactable mid-press still releases the
// finger.
void Selectable::OnPointerUp(const PointerEvent& event) { std::erase(m_pressingFingers, event.fingerId); }

}  // namespace engine
