#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class CanvasGroup;
template <class T>
class ComponentType;
}  // namespace engine

class MainGameSceneController;

// Shows the settings button only while pressing it opens the settings (before the first swipe):
// during the run and after the stage it fades out and takes no touches, so it never looks
// tappable when it does nothing. Works through a canvas group on the button.
class SettingButtonVisibility : public engine::Component {
 public:
  engine::Ref<MainGameSceneController> _Controller;
  engine::Ref<engine::CanvasGroup> _Group;
  float _FadeTime = 0.2f;

  // Whether the button is offered in the controller's current state.
  bool IsOffered() const;

  static void Describe(engine::ComponentType<SettingButtonVisibility>& type);

  void Start() override;
  void LateUpdate() override;
};
