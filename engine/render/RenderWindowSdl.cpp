// The parts of RenderWindow that are SDL's alone, the same on the desktop and in a browser.
#include <SDL2/SDL.h>

#include "engine/render/RenderWindow.h"

namespace engine {

RenderWindow::~RenderWindow() {
  SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
  SDL_DestroyWindow(m_window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void RenderWindow::SwapBuffers() { SDL_GL_SwapWindow(m_window); }

glm::ivec2 RenderWindow::DrawableSize() const {
  glm::ivec2 size(0);
  SDL_GL_GetDrawableSize(m_window, &size.x, &size.y);
  return size;
}

glm::ivec2 RenderWindow::WindowSize() const {
  glm::ivec2 size(0);
  SDL_GetWindowSize(m_window, &size.x, &size.y);
  return size;
}

void RenderWindow::MakeCurrent() { SDL_GL_MakeCurrent(m_window, static_cast<SDL_GLContext>(m_context)); }

}  // namespace engine
