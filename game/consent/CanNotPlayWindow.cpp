#include "game/consent/CanNotPlayWindow.h"

#include "engine/core/Ref.h"
#include "engine/scene/ComponentRegistry.h"

void CanNotPlayWindow::OnAwake() {
  const engine::Ref<CanNotPlayWindow> self(this);
  OnOKListener.Add([self](Window*) {
    if (CanNotPlayWindow* window = self.Get()) window->GameReload();
  });
  // The game cannot go on from here, so OK must not take the window away.
  SetAutoClose(false);
}

void CanNotPlayWindow::Describe(engine::ComponentType<CanNotPlayWindow>& type) { type.Base<Window>(); }
