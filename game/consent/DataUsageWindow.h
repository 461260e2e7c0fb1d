#pragma once

#include "engine/core/Ref.h"
#include "game/ui/Window.h"

namespace engine {
class RichText;
class Toggle;
template <class T>
class ComponentType;
}  // namespace engine

// Lets a user in the GDPR region change the data-usage choice after consent: agree or not agree,
// applied to the user data, the ad service and attribution when OK is pressed.
class DataUsageWindow : public Window {
 public:
  // Applies the choice: saves it, tells the ad adapter and attribution (this window's OK listener).
  void OnSubmit(Window* _win);
  // The agree toggle changed: OK is pressable exactly while agree is on.
  void OnDataUsage();
  // The not-agree toggle changed: OK is pressable exactly while not-agree is on.
  void OnNotDataUsage();

  // Registers the editor-set fields and the operations layouts may bind.
  static void Describe(engine::ComponentType<DataUsageWindow>& type);

 protected:
  // At creation: the product name into the text, OnSubmit on OK, the two toggles wired.
  void OnAwake() override;
  // Before each opening: shows the stored choice on the two toggles.
  void OnPreOpen() override;

  engine::Ref<engine::Toggle> _DataUsageAgree;
  engine::Ref<engine::Toggle> _DataUsageNotAgree;
  engine::Ref<engine::RichText> _MainText;

 private:
  // Makes the OK button pressable or not (an unset button is skipped).
  void SetOKInteractable(bool _isInteractable);
};
