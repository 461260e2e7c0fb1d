#pragma once

#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/platform/Listener.h"

namespace engine {
template <class T>
class ComponentType;
}  // namespace engine

class CanNotPlayWindow;
class PrivacyPolicyWindow;
class Window;

// Runs the consent windows of the preload scene: shows the one that fits the device's country,
// switches window when the user picks another country, and shows the can-not-play window for a
// country in no region. Its owner waits for IsClose.
class PrivacyPolicyWindowController : public engine::Component {
 public:
  // Passed on to all four consent windows when the controller opens; add to it before Open.
  engine::Listener<Window*> OnOKListener;

  // Starts the consent flow: every window is created hidden, then the device's country picks one.
  void Open();
  // The shown window's pull-down changed: hides it and shows the window for `country`.
  void ChangeCountry(const std::string& country);
  // Whether a consent window has been shown and has since been closed (by OK).
  bool IsClose() const;
  // The shown window's country; "" while none has been shown.
  std::string SelectedCountry() const;

  // Registers the editor-set fields.
  static void Describe(engine::ComponentType<PrivacyPolicyWindowController>& type);

 private:
  // Shows the window of the country's region, or the can-not-play window for no region.
  void SetAndOpenActiveWindow(const std::string& country);
  // The four consent windows in the order CCPA, GDPR, JP, Other (unset ones included).
  std::array<PrivacyPolicyWindow*, 4> Windows() const;

  engine::Ref<PrivacyPolicyWindow> _PrivacyPolicyWin;
  engine::Ref<PrivacyPolicyWindow> _PrivacyPolicyWinForGDPR;
  engine::Ref<PrivacyPolicyWindow> _PrivacyPolicyWinForJP;
  engine::Ref<PrivacyPolicyWindow> _PrivacyPolicyWinForOther;
  engine::Ref<CanNotPlayWindow> _CanNotPlayWin;
  engine::Ref<PrivacyPolicyWindow> activeWindow;
};
