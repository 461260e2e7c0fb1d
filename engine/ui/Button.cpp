/*
 * Runs onClick for pointer and code clicks alike, while interactable.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::Click() {
  if (IsInteractable()) onClick.Invoke();
}

void Button::OnPointerClick(const PointerEvent& /*event*/) { Click(); }

}  // namespace engine
