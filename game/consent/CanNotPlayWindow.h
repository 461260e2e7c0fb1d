#pragma once

#include "game/ui/Window.h"

namespace engine {
template <class T>
class ComponentType;
}  // namespace engine

// The dead end of the consent flow for a country the game is not offered in. It is shown by
// activating its scene object (not by Open); its OK neither closes it nor leads anywhere.
class CanNotPlayWindow : public Window {
 public:
  // Registers the component with the scene registry.
  static void Describe(engine::ComponentType<CanNotPlayWindow>& type);

 protected:
  // At creation: an OK handler that does nothing, and auto-close off so OK keeps it shown.
  void OnAwake() override;

 private:
  // Restarting the game from here is not offered; the OK handler has nothing to do.
  void GameReload() {}
};
