// SDL's side of TouchInput: fingers and the mouse become the same raw finger events.
#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/input/TouchInput.h"

namespace engine {

void TouchInput::HandleSdlEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Touches SDL made up from the mouse would press finger 0 twice.
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
      // SDL reports 0 to 1 across the window: at 1080 x 1920, (0.5, 0.25) becomes (540, 480).
      const Vec2 position(event.tfinger.x * m_screenSize.x, event.tfinger.y * m_screenSize.y);
      // Only a press may claim a new id. Motion or release of an unknown finger gets -1 and is
      // dropped, as happens after a focus loss has cleared the map.
      const int id = SdlFingerToId(event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
      if (id < 0) return;
      if (event.type == SDL_FINGERDOWN) FingerDown(id, position);
      if (event.type == SDL_FINGERMOTION) FingerMove(id, position);
      if (event.type == SDL_FINGERUP) {
        FingerUp(id, position);
        // The id is free for reuse at once; a new press with it queues behind this release, so the
        // two stay in order.
        ReleaseSdlFinger(event.tfinger.fingerId);
      }
      return;
    }
    case SDL_MOUSEBUTTONDOWN:
      // SDL_TOUCH_MOUSEID marks mouse events that SDL made from touches, which already arrive as
      // finger events.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || m_mouseDown)
        return;
      if (std::any_of(m_sdlFingers.begin(), m_sdlFingers.end(),
                      [](const auto& entry) { return entry.second == 0; })) {
        return;  // a real finger holds id 0
      }
      m_mouseDown = true;
      FingerDown(0, WindowToScreen(event.button.x, event.button.y));
      return;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID || !m_mouseDown) return;
      FingerMove(0, WindowToScreen(event.motion.x, event.motion.y));
      return;
    case SDL_MOUSEBUTTONUP:
      // A release counts only if its press was accepted, so one whose press was refused because a
      // finger held id 0 ends nothing.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !m_mouseDown)
        return;
      m_mouseDown = false;
      FingerUp(0, WindowToScreen(event.button.x, event.button.y));
      return;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        SetWindowSize(event.window.data1, event.window.data2);
        if (SDL_Window* window = SDL_GetWindowFromID(event.window.windowID)) {
          int width = 0, height = 0;
          // The event carries window points, so the pixel size is asked for separately; a zero
          // result keeps the previous screen size.
          SDL_GL_GetDrawableSize(window, &width, &height);
          if (width > 0 && height > 0) SetScreenSize(width, height);
        }
      } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // The button-up would never arrive: release everything rather than leave a press stuck.
        m_mouseDown = false;
        m_sdlFingers.clear();
        CancelAll();
      }
      return;
    default:
      return;
  }
}

// Game finger ids are small and reused, the lowest free one first (SDL's are opaque 64-bit ids).
int TouchInput::SdlFingerToId(std::int64_t sdlFinger, bool allocate) {
  for (const auto& [known, id] : m_sdlFingers) {
    if (known == sdlFinger) return id;
  }
  if (!allocate) return -1;
  // With ids 0 and 2 in use, a new finger gets 1. While the mouse button is held, 0 counts as
  // taken even with no fingers down.
  int id = 0;
  auto taken = [&](int candidate) {
    if (m_mouseDown && candidate == 0) return true;
    return std::any_of(m_sdlFingers.begin(), m_sdlFingers.end(),
                       [&](const auto& entry) { return entry.second == candidate; });
  };
  while (taken(id)) ++id;
  m_sdlFingers.emplace_back(sdlFinger, id);
  return id;
}

void TouchInput::ReleaseSdlFinger(std::int64_t sdlFinger) {
  std::erase_if(m_sdlFingers, [&](const auto& entry) { return entry.first == sdlFinger; });
}

// A 540 x 960 window over a 1080 x 1920 drawable maps (100, 50) to (200, 100).
Vec2 TouchInput::WindowToScreen(int x, int y) const {
  return Vec2(static_cast<float>(x) * m_screenSize.x / m_windowSize.x,
              static_cast<float>(y) * m_screenSize.y / m_windowSize.y);
}

}  // namespace engine
