#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList2D.h"

namespace engine {

class Dropdown;
class SceneObject;
struct UiFrame;

// One active UI object as this frame sees it.
struct UiNode {
  SceneObject* object = nullptr;
  ScreenRect rect;             // screen pixels, y down
  float pixelsPerUnit = 1.0f;  // of its canvas
  float alpha = 1.0f;          // product of the canvas groups at and above it
  bool interactable = true;    // no canvas group at or above it is non-interactable
  bool blocksRaycasts = true;  // no canvas group at or above it lets touches through
};

// The active UI flattened in draw order: root canvases by sort order (ties in scene order), each
// depth first with children in order, so a later node is drawn over an earlier one. Built fresh
// whenever needed; it holds raw pointers and is not kept across frames or event calls.
class UiTree {
 public:
  // Walks every active root canvas of the loaded scenes for a screen of `screenSize` pixels.
  static UiTree Build(Vec2 screenSize);

  // Every node in draw order.
  const std::vector<UiNode>& Nodes() const { return m_nodes; }
  // The node of an object, or nullptr when it is not part of the active UI.
  const UiNode* Find(const SceneObject& object) const;
  // The topmost node under a point that has an enabled raycast-target graphic, skipping nodes
  // under groups that let touches through; nullptr when the point hits nothing.
  const UiNode* HitAt(Vec2 point) const;
  // Pull-downs with an open list, in draw order (the last one is on top).
  std::vector<Dropdown*> ExpandedDropdowns() const;

 private:
  void AddSubtree(SceneObject& object, const UiFrame& frame, const UiNode& parent, float screenHeight);

  std::vector<UiNode> m_nodes;
};

}  // namespace engine
