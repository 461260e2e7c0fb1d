#pragma once

#include "engine/core/Ref.h"
#include "game/consent/PrivacyPolicyWindow.h"

namespace engine {
class Button;
class RichText;
class SceneObject;
class Toggle;
class ToggleGroup;
template <class T>
class ComponentType;
}  // namespace engine

// The GDPR consent window, in two pages: the policy with the confirm switch and Next, then the
// data-usage choice (agree or not agree), which is saved as soon as a choice is made. OK, on page
// two, only closes the window and passes the OK on.
class PrivacyPolicyWindowForGDPR : public PrivacyPolicyWindow {
 public:
  // Next on page one: shows page two.
  void OnNext();
  // The agree toggle changed: OK is pressable while it is on; turning it on saves tracking on and
  // do-not-sell off.
  void OnDataUsage();
  // The not-agree toggle changed: OK is pressable while it is on; turning it on saves tracking off
  // and do-not-sell on.
  void OnNotDataUsage();

  // Registers the editor-set fields and the operations layouts may bind.
  static void Describe(engine::ComponentType<PrivacyPolicyWindowForGDPR>& type);

 protected:
  // At creation: the steps of every consent window, the product name into page two, page one
  // shown, and Next and the two data-usage toggles wired.
  void OnAwake() override;
  // The confirm switch changed: Next (not OK) is pressable exactly while it is on.
  void OnConfirmToggle() override;

 private:
  // Stores a data-usage choice in the user data and asks for a save.
  static void SaveDataUsage(bool _isTrackingEnable);

  engine::Ref<engine::Button> _NextButton;
  engine::Ref<engine::SceneObject> firstWindow;
  engine::Ref<engine::SceneObject> secondWindow;
  engine::Ref<engine::ToggleGroup> _AgreeOrNotAgreeToggleGroup;
  engine::Ref<engine::Toggle> _DataUsageAgree;
  engine::Ref<engine::Toggle> _DataUsageNotAgree;
  engine::Ref<engine::RichText> _SecondMainText;
};
