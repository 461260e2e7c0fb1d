#pragma once

#include "engine/core/Component.h"

namespace engine {

template <class T>
class ComponentType;

// Settings shared by a UI subtree (a window): its opacity, whether its controls react, and
// whether it takes touches at all. Groups nest: alphas multiply, and any group up the chain that
// is not interactable or does not block makes the subtree so. A non-interactable subtree still
// stops touches from reaching what lies under it; a non-blocking one lets them through.
class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;

  // The combined alpha of an object's enabled groups (1 without any).
  static float AlphaOf(const SceneObject& object);
  // Whether no enabled group at or above the object is non-interactable.
  static bool InteractableAt(const SceneObject& object);
  // Whether no enabled group at or above the object lets touches through.
  static bool BlocksRaycastsAt(const SceneObject& object);

  // Registers the fields scene data may set (UiRegistration.cpp).
  static void Describe(ComponentType<CanvasGroup>& type);
};

}  // namespace engine
