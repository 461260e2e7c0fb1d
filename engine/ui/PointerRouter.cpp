#include "engine/ui/PointerRouter.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/UiTree.h"

namespace engine {
namespace {

std::vector<Ref<Component>> HandlersOn(const SceneObject& object) {
  std::vector<Ref<Component>> handlers;
  for (const auto& component : object.Components()) {
    if (component->IsLive() && component->IsEnabled() && dynamic_cast<PointerHandler*>(component.get())) {
      handlers.emplace_back(component.get());
    }
  }
  return handlers;
}

// Calls one of the PointerHandler operations on every enabled handler of the object. Handlers may
// destroy or disable anything meanwhile, so each is checked just before its call.
void Send(SceneObject* object, void (PointerHandler::*operation)(const PointerEvent&),
          const PointerEvent& event) {
  if (!object || !object->IsLive()) return;
  for (const Ref<Component>& handler : HandlersOn(*object)) {
    Component* component = handler.Get();
    if (component && component->IsActiveAndEnabled())
      (dynamic_cast<PointerHandler*>(component)->*operation)(event);
  }
}

// The handler object a touch at `point` reaches in a fresh tree, or nullptr (nothing hit, or
// stopped by a non-interactable group).
SceneObject* TargetAt(Vec2 point, Vec2 screenSize) {
  const UiTree tree = UiTree::Build(screenSize);
  const UiNode* hit = tree.HitAt(point);
  if (!hit || !hit->interactable) return nullptr;
  return PointerRouter::HandlerFor(*hit->object);
}

}  // namespace

SceneObject* PointerRouter::HandlerFor(SceneObject& hit) {
  for (SceneObject* node = &hit; node; node = node->Parent()) {
    for (const Ref<Component>& handler : HandlersOn(*node)) {
      if (handler->IsActiveAndEnabled()) return node;
    }
  }
  return nullptr;
}

void PointerRouter::Dispatch(const std::vector<Touch>& touches, Vec2 screenSize) {
  // A press whose finger vanished from the list is over (a lost end), without a click.
  std::erase_if(m_presses, [&](const Press& press) {
    return std::none_of(touches.begin(), touches.end(),
                        [&](const Touch& t) { return t.fingerId == press.fingerId; });
  });
  for (const Touch& touch : touches) {
    switch (touch.phase) {
      case TouchPhase::Began:
        Begin(touch, screenSize);
        break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        Move(touch);
        break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled:
        End(touch, screenSize);
        break;
    }
  }
}

void PointerRouter::Begin(const Touch& touch, Vec2 screenSize) {
  if (FindPress(touch.fingerId)) {
    Touch stale = touch;
    stale.phase = TouchPhase::Canceled;
    End(stale, screenSize);
  }
  Press press;
  press.fingerId = touch.fingerId;
  press.pressPosition = touch.position;
  const UiTree tree = UiTree::Build(screenSize);
  const std::vector<Dropdown*> open = tree.ExpandedDropdowns();
  if (!open.empty()) {
    Dropdown* top = open.back();
    if (top->IsInteractable() && top->ListLayout().list.Contains(touch.position)) {
      press.list = top;
      top->ListPointerDown(touch.fingerId, touch.position);
    } else {
      for (Dropdown* dropdown : open) dropdown->Hide();  // the touch closes the list and ends there
    }
    m_presses.push_back(press);
    return;
  }
  const UiNode* hit = tree.HitAt(touch.position);
  if (hit && hit->interactable) press.handler = HandlerFor(*hit->object);
  m_presses.push_back(press);
  Send(press.handler.Get(), &PointerHandler::OnPointerDown, {touch.fingerId, touch.position, touch.position});
}

void PointerRouter::Move(const Touch& touch) {
  if (Press* press = FindPress(touch.fingerId); press && press->list) {
    press->list->ListPointerMove(touch.fingerId, touch.position);
  }
}

void PointerRouter::End(const Touch& touch, Vec2 screenSize) {
  Press* found = FindPress(touch.fingerId);
  if (!found) return;
  const Press press = *found;
  std::erase_if(m_presses, [&](const Press& p) { return p.fingerId == touch.fingerId; });
  const bool canceled = touch.phase == TouchPhase::Canceled;
  if (Dropdown* list = press.list.Get()) {
    list->ListPointerUp(touch.fingerId, touch.position, canceled);
    return;
  }
  SceneObject* handler = press.handler.Get();
  if (!handler) return;
  const PointerEvent event{touch.fingerId, touch.position, press.pressPosition};
  Send(handler, &PointerHandler::OnPointerUp, event);
  // The up handlers may have changed the UI; the click needs the finger over the same object now.
  if (!canceled && press.handler && TargetAt(touch.position, screenSize) == handler) {
    Send(handler, &PointerHandler::OnPointerClick, event);
  }
}

PointerRouter::Press* PointerRouter::FindPress(int fingerId) {
  for (Press& press : m_presses) {
    if (press.fingerId == fingerId) return &press;
  }
  return nullptr;
}

}  // namespace engine
