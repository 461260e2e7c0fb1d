/*
 * Flattens the active UI into one list of nodes and answers look-ups on it. Build starts a node
 * for each root canvas, and AddSubtree descends from there, handing every child its parent's frame
 * and node so that scale, alpha and touch flags accumulate on the way down. Since the list is in
 * draw order, hit tests simply read it backwards.
 */
#include "engine/ui/UiTree.h"

#include <algorithm>

#include "engine/core/Find.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFrame.h"

namespace engine {
namespace {

// Folds the enabled groups of one object into the inherited state.
void ApplyGroups(const SceneObject& object, UiNode& node) {
  for (const CanvasGroup* group : object.GetComponents<CanvasGroup>()) {
    if (!group->IsEnabled()) continue;
    // Clamping keeps a group from brightening what it inherits: an inherited 0.5 with a group
    // alpha of 2.0 stays 0.5.
    node.alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
    node.interactable = node.interactable && group->interactable;
    node.blocksRaycasts = node.blocksRaycasts && group->blocksRaycasts;
  }
}

bool IsRaycastTarget(const SceneObject& object) {
  for (const Graphic* graphic : object.GetComponents<Graphic>()) {
    if (graphic->raycastTarget && graphic->IsEnabled()) return true;
  }
  return false;
}

Vec2 LocalScale2D(const SceneObject& object) {
  const Vec3& scale = object.GetTransform().LocalScale();
  return Vec2(scale.x, scale.y);
}

}  // namespace

UiTree UiTree::Build(Vec2 screenSize) {
  UiTree tree;
  // Without a current runtime the tree is empty, so look-ups on it find nothing.
  if (!Runtime::HasCurrent()) return tree;
  std::vector<Canvas*> canvases = FindObjectsOfType<Canvas>();
  // Nested canvases are dropped here because AddSubtree reaches them as ordinary children; keeping
  // them would list their objects twice.
  std::erase_if(canvases, [](const Canvas* canvas) { return !canvas->IsRootCanvas(); });
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  for (Canvas* canvas : canvases) {
    SceneObject& root = canvas->Owner();
    const float pixelsPerUnit = canvas->ScaleFactor(screenSize);
    // Layout is done in canvas units: a 1080x1920 screen with a factor of 2 gives a root frame of
    // 540x960. OnScreen gets the same factor to return to pixels.
    const UiFrame frame = UiFrame::Root(screenSize / pixelsPerUnit);
    UiNode node;
    node.object = &root;
    node.rect = frame.OnScreen(pixelsPerUnit, screenSize.y);
    node.pixelsPerUnit = pixelsPerUnit;
    // Includes groups on objects above the canvas, which the downward walk does not visit.
    // Descendants copy the result, so AddSubtree applies only each object's own groups.
    for (const SceneObject* at = &root; at; at = at->Parent()) ApplyGroups(*at, node);
    tree.m_nodes.push_back(node);
    for (const auto& child : root.Children()) tree.AddSubtree(*child, frame, node, screenSize.y);
  }
  return tree;
}

void UiTree::AddSubtree(SceneObject& object, const UiFrame& parentFrame, const UiNode& parent,
                        float screenHeight) {
  // Returning here drops the whole subtree, so children of an inactive object need no check of
  // their ancestors.
  if (!object.IsLive() || !object.ActiveSelf()) return;
  const UiFrame frame = parentFrame.Child(object.GetComponent<RectTransform>(), LocalScale2D(object));
  // Starts from the parent's accumulated state: an inherited alpha of 0.5 and an own group of 0.5
  // give 0.25.
  UiNode node = parent;
  node.object = &object;
  node.rect = frame.OnScreen(parent.pixelsPerUnit, screenHeight);
  ApplyGroups(object, node);
  m_nodes.push_back(node);
  // Passes the local node, not the element in m_nodes, because the recursion's push_back may
  // reallocate the vector and leave such a reference dangling.
  for (const auto& child : object.Children()) AddSubtree(*child, frame, node, screenHeight);
}

const UiNode* UiTree::Find(const SceneObject& object) const {
  for (const UiNode& node : m_nodes) {
    if (node.object == &object) return &node;
  }
  return nullptr;
}

const UiNode* UiTree::HitAt(Vec2 point) const {
  // Alpha and interactable play no part here, so a fully transparent or non-interactable node can
  // still be the hit.
  for (auto it = m_nodes.rbegin(); it != m_nodes.rend(); ++it) {
    if (it->blocksRaycasts && it->rect.Contains(point) && IsRaycastTarget(*it->object)) return &*it;
  }
  return nullptr;
}

std::vector<Dropdown*> UiTree::ExpandedDropdowns() const {
  std::vector<Dropdown*> open;
  for (const UiNode& node : m_nodes) {
    for (Dropdown* dropdown : node.object->GetComponents<Dropdown>()) {
      if (dropdown->IsExpanded() && dropdown->IsActiveAndEnabled()) open.push_back(dropdown);
    }
  }
  return open;
}

}  // namespace engine
