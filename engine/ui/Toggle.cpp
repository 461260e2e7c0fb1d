/*
 * Keeps an on/off value in step with its graphic and its group. Clicks and both setters go through
 * Set, which asks the group for permission, stores the value, has the group clear the others and
 * then notifies.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

void Toggle::SetIsOn(bool on) { Set(on, true); }

void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
  // Only a live pairing counts: an inactive toggle or group leaves the other alone.
  ToggleGroup* group = m_group.Get();
  if (!IsActiveAndEnabled() || (group && !group->IsActiveAndEnabled())) group = nullptr;
  if (on == m_isOn) return;
  if (!on && group && group->IsLastOn(*this)) return;  // the group keeps one on
  // Stored before the group and the listeners run, so they already see the new value, and setting
  // it again from a handler returns early.
  m_isOn = on;
  ShowGraphic();
  if (on && group) group->TurnOthersOff(*this, notify);
  if (notify) onValueChanged.Invoke(on);
}

void Toggle::SetGraphicObject(SceneObject* graphic) {
  m_graphic = graphic;
  ShowGraphic();
}

void Toggle::SetGroup(ToggleGroup* group) {
  if (group == m_group.Get()) return;
  if (ToggleGroup* old = m_group.Get()) old->Leave(*this);
  m_group = group;
  // An inactive toggle only remembers the group; OnEnable joins it later.
  if (group && IsActiveAndEnabled()) {
    group->Join(*this);
    if (m_isOn) group->TurnOthersOff(*this, true);
  }
}

void Toggle::OnPointerClick(const PointerEvent& /*event*/) {
  if (IsInteractable()) SetIsOn(!m_isOn);
}

void Toggle::OnEnable() {
  if (ToggleGroup* group = m_group.Get()) group->Join(*this);
}

void Toggle::OnDisable() {
  Selectable::OnDisable();
  if (ToggleGroup* group = m_group.Get()) group->Leave(*this);
}

void Toggle::ShowGraphic() {
  if (SceneObject* graphic = m_graphic.Get(); graphic && graphic->ActiveSelf() != m_isOn)
    graphic->SetActive(m_isOn);
}

}  // namespace engine
