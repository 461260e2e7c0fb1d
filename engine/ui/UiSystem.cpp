/*
 * Joins touch input, the UI tree and the renderer. Each frame notification from the input sends
 * the current touches and screen size to the pointer router. Drawing, snapshots and tap look-ups
 * each build a new UiTree on demand, so no node pointer is kept from one call to the next.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/SceneObject.h"
#include "engine/input/TouchInput.h"
#include "engine/platform/Log.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiAutomation.h"
#include "engine/ui/UiTree.h"

namespace engine {

UiSystem::UiSystem(TouchInput& input) : m_input(input) {
  m_listener = m_input.AddFrameListener([this] { DispatchTouches(); });
}

// The listener's lambda captures this object, so it must be removed before the object goes away.
UiSystem::~UiSystem() { m_input.RemoveFrameListener(m_listener); }

Vec2 UiSystem::ScreenSize() const { return m_input.ScreenSize(); }

void UiSystem::DispatchTouches() { m_router.Dispatch(m_input.Touches(), ScreenSize()); }

void UiSystem::Draw(DrawList2D& list) {
  // One tree serves all three passes below, so tints, graphics and open lists agree on order and
  // alpha.
  const UiTree tree = UiTree::Build(ScreenSize());
  // Tints first: a control may target a graphic that is drawn before the control's own object.
  for (const UiNode& node : tree.Nodes()) {
    for (const Selectable* control : node.object->GetComponents<Selectable>()) {
      if (control->IsEnabled()) control->ApplyTint();
    }
  }
  for (const UiNode& node : tree.Nodes()) {
    // Skips this node only, but nodes below it inherit the zero through the alpha product and are
    // skipped in their turn.
    if (node.alpha <= 0.0f) continue;
    for (const Graphic* graphic : node.object->GetComponents<Graphic>()) {
      if (graphic->IsEnabled())
        graphic->Draw(GraphicDrawContext{list, node.rect, node.pixelsPerUnit, node.alpha});
    }
  }
  // Drawn after all graphics so that an open list also covers objects that come later in the tree.
  for (const Dropdown* dropdown : tree.ExpandedDropdowns()) {
    if (const UiNode* node = tree.Find(dropdown->Owner()); node && node->alpha > 0.0f) {
      dropdown->DrawList(list, node->alpha);
    }
  }
}

std::function<void(DrawList2D&)> UiSystem::OverlaySource() {
  return [this](DrawList2D& list) { Draw(list); };
}

nlohmann::json UiSystem::Snapshot() const {
  return UiAutomation::Snapshot(UiTree::Build(ScreenSize()), ScreenSize());
}

std::optional<Vec2> UiSystem::FindElementCenter(const std::string& path, std::string* whyNot) const {
  return UiAutomation::FindElementCenter(UiTree::Build(ScreenSize()), ScreenSize(), path, whyNot);
}

// The returned function captures this object, which must outlive it.
ScriptedInput::TapResolver UiSystem::TapResolver() const {
  return [this](const std::string& path) -> std::optional<Vec2> {
    std::string whyNot;
    std::optional<Vec2> centre = FindElementCenter(path, &whyNot);
    if (!centre) Log::Warning("[UI] cannot tap \"{0}\": {1}", path, whyNot);
    return centre;
  };
}

}  // namespace engine
