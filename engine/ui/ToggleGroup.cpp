/*
 * Keeps the list of joined toggles and enforces that at most one is on. A toggle turning on calls
 * TurnOthersOff, and one turning off first asks IsLastOn, which can veto it. Both bulk operations
 * raise m_clearing to lift that veto while they run.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace engine {

std::vector<Toggle*> ToggleGroup::Toggles() const {
  std::vector<Toggle*> live;
  for (const Ref<Toggle>& toggle : m_toggles) {
    if (Toggle* member = toggle.Get()) live.push_back(member);
  }
  return live;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> on = Toggles();
  std::erase_if(on, [](const Toggle* toggle) { return !toggle->IsOn(); });
  return on;
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

void ToggleGroup::SetAllTogglesOff(bool notify) {
  m_clearing = true;
  // Toggles() returns a separate list, so a handler that joins or leaves does not disturb this
  // loop.
  for (Toggle* toggle : Toggles()) toggle->Set(false, notify);
  m_clearing = false;
}

void ToggleGroup::Join(Toggle& toggle) {
  const bool known = std::any_of(m_toggles.begin(), m_toggles.end(),
                                 [&](const Ref<Toggle>& member) { return member.Get() == &toggle; });
  if (!known) m_toggles.emplace_back(&toggle);
}

void ToggleGroup::Leave(Toggle& toggle) {
  // Also drops references whose toggle is gone.
  std::erase_if(m_toggles, [&](const Ref<Toggle>& member) { return !member || member.Get() == &toggle; });
}

void ToggleGroup::TurnOthersOff(const Toggle& on, bool notify) {
  m_clearing = true;  // the one turned on keeps the group valid
  for (Toggle* toggle : Toggles()) {
    if (toggle != &on && toggle->IsOn()) toggle->Set(false, notify);
  }
  m_clearing = false;
}

bool ToggleGroup::IsLastOn(const Toggle& toggle) const {
  // A toggle may always go off when switching off is allowed, during a bulk change, or while the
  // group is inactive.
  if (allowSwitchOff || m_clearing || !IsActiveAndEnabled()) return false;
  const std::vector<Toggle*> on = ActiveToggles();
  return on.size() == 1 && on.front() == &toggle;
}

void ToggleGroup::EnsureValidState() {
  const std::vector<Toggle*> on = ActiveToggles();
  if (on.size() > 1) {
    // Of several that are on, the one that joined first stays.
    TurnOthersOff(*on.front(), true);
    return;
  }
  const std::vector<Toggle*> members = Toggles();
  if (on.empty() && !allowSwitchOff && !members.empty()) members.front()->SetIsOn(true);
}

}  // namespace engine
