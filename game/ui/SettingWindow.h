#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "game/ui/Window.h"

class OptoutController;
class SlideToggle;

namespace engine {
class RichText;
class SceneObject;
class Text;
template <class T>
class ComponentType;
}  // namespace engine

// The main game's settings: sound and vibration switches saved at once, the opt-out button of
// the user's region, and the analytics identifier with a button that copies it. OK and Cancel
// close it (the window base's behaviour).
class SettingWindow : public Window {
 public:
  // The opt-out button: opens the region's opt-out window.
  void OnOptoutWinOpenButton();
  // The copy button: the identifier onto the clipboard, then the "copied" notice.
  void OnClipBoardButton();

  // Registers the editor-set fields and the two button handlers.
  static void Describe(engine::ComponentType<SettingWindow>& type);

 protected:
  // At creation: follows the two switches.
  void OnAwake() override;
  // Before each opening: the switches from the user data, the identifier, the notice hidden and
  // the opt-out caption of the stored country's region.
  void OnPreOpen() override;

 private:
  // The user switched sound: saved, and both volumes set (the defaults, or 0).
  void OnSoundEnableValueChanged();
  // The user switched vibration: saved.
  void OnVibrationEnableValueChanged();
  // The caption for a country's region; nullptr for a country in no region.
  const std::string* OptoutTitleFor(const std::string& country) const;

  engine::Ref<SlideToggle> _SoundEnableToggle;
  engine::Ref<SlideToggle> _VibrationEnableToggle;
  engine::Ref<OptoutController> _Optout;
  engine::Ref<engine::RichText> _OptoutButtonTitle;
  engine::Ref<engine::Text> _AppIdText;
  engine::Ref<engine::SceneObject> _ClipboardSuccessText;
  std::string _OptoutTitleForCCPA;
  std::string _OptoutTitleForJP;
  std::string _OptoutTitleForGDPR;
  std::string _OptoutTitleForOther;
};
