#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RichText.h"

namespace engine {
template <class T>
class ComponentType;
}  // namespace engine

namespace Orvane {

// Opens the link of a rich-text label that the player taps (privacy policy, terms). The label
// belongs on the same object. Links open only through the platform's http/https URL opener.
class TouchPointerLink : public engine::Component, public engine::PointerHandler {
 public:
  // What an editor reset does: takes the rich-text label of its own object.
  void Reset();
  // For code that builds the object: the label whose links are tapped.
  void SetText(engine::RichText* text) { _Text = engine::Ref<engine::RichText>(text); }

  // At creation: warns when no label is set.
  void Awake() override;
  // A tap on the element: opens the link under the first touch, if any.
  void OnPointerClick(const engine::PointerEvent& pointerEventData) override;

  // Registers the fields scene data may set.
  static void Describe(engine::ComponentType<TouchPointerLink>& type);

 private:
  engine::Ref<engine::RichText> _Text;
};

}  // namespace Orvane
