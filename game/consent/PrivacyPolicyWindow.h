#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/platform/Listener.h"
#include "game/ui/Window.h"

namespace engine {
class Dropdown;
class RichText;
class Text;
template <class T>
class ComponentType;
}  // namespace engine

class SlideToggle;

// The consent window of one privacy region: the policy text, a country pull-down and the confirm
// switch that makes OK pressable. Four of them sit side by side in the preload scene; the
// controller shows the one that fits the chosen country.
class PrivacyPolicyWindow : public Window {
 public:
  // Receives the country code whenever the pull-down's selection changes.
  engine::Listener<std::string> changePulldownListener;

  // Whether the pull-down lists the Japanese names (and uses their indexes).
  bool IsJP() const { return isJP; }
  // The country code chosen in this window ("" for "Other").
  const std::string& SelectedCountry() const { return _selectedCountry; }

  // Selects a country in the pull-down and records it; the pull-down reports the change (and so
  // calls ChangeCountry) only when its index moves.
  void SetPulldownValue(const std::string& countryCode);
  // The pull-down's selection changed: records the entry's code and passes it on.
  void ChangeCountry(int index);

  // Registers the editor-set fields.
  static void Describe(engine::ComponentType<PrivacyPolicyWindow>& type);

 protected:
  // At creation: follows the confirm switch, puts the product name into the texts and fills the
  // pull-down with the country names.
  void OnAwake() override;
  // The confirm switch changed: OK is pressable exactly while it is on.
  virtual void OnConfirmToggle();

  // Makes the OK button pressable or not (an unset button is skipped).
  void SetOKInteractable(bool _isInteractable);
  // Whether the confirm switch is on (off when it is unset).
  bool IsConfirmed() const;
  // Puts the product name in place of "<VIEW_APP_NAME>" in a label (an unset one is skipped).
  static void ReplaceAppName(engine::Text* label);

  engine::Ref<SlideToggle> _ConfirmToggle;
  engine::Ref<engine::Text> _AppNameText;
  engine::Ref<engine::RichText> _MainText;
  engine::Ref<engine::Dropdown> _countryList;
  bool isJP = false;
  std::string _selectedCountry;
};
