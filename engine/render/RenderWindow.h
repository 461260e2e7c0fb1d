#pragma once

#include <memory>
#include <string>

#include <glm/vec2.hpp>

struct SDL_Window;

namespace engine {

struct WindowOptions {
  std::string title = "Squad Surge";
  int width = 540;       // window size in screen units (portrait by default)
  int height = 960;
  bool hidden = false;   // for screenshots and tests; a hidden window still renders (Xvfb too)
  bool resizable = true;
};

// The SDL2 window with its GL 3.3 core context (functions through libepoxy). High-DPI aware:
// the drawable may have more pixels than the window has screen units. Vsync is off because the
// runner paces frames. Main thread only.
class RenderWindow {
 public:
  // Opens the window and makes its context current; null (after an error log saying why) when
  // there is no display or no GL 3.3. A hidden window may do without a display when SDL can
  // still make a GL context off-screen.
  static std::unique_ptr<RenderWindow> Create(const WindowOptions& options = {});
  ~RenderWindow();
  RenderWindow(const RenderWindow&) = delete;
  RenderWindow& operator=(const RenderWindow&) = delete;

  // Shows the frame drawn since the last swap.
  void SwapBuffers();
  // Size in pixels of the GL drawable.
  glm::ivec2 DrawableSize() const;
  // Size in screen units.
  glm::ivec2 WindowSize() const;
  // Makes this window's context current again (after another context was used).
  void MakeCurrent();
  SDL_Window* Handle() const { return m_window; }
  bool IsHidden() const { return m_hidden; }

 private:
  RenderWindow(SDL_Window* window, void* context, bool hidden) : m_window(window), m_context(context), m_hidden(hidden) {}

  SDL_Window* m_window;
  void* m_context;  // SDL_GLContext
  bool m_hidden;
};

}  // namespace engine
