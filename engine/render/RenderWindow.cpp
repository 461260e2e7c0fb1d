/*
 * Opens an SDL window with a GL 3.3 core context, or logs the reason and returns null. Create goes
 * through the video subsystem, driver check, window, context and version check in that order,
 * since each step depends on the one before. A failure undoes the completed steps in reverse, so a
 * failed call leaves no window, context or subsystem reference behind.
 */
#include "engine/render/RenderWindow.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <string>

#include "engine/platform/Log.h"

namespace engine {
namespace {

// SDL reads these when it creates the window and context, so they must be set before
// SDL_CreateWindow.
void SetContextAttributes() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

}  // namespace

std::unique_ptr<RenderWindow> RenderWindow::Create(const WindowOptions& options) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Error("RenderWindow: no display to open a window on: {0}", SDL_GetError());
    return nullptr;
  }
  // Without a display SDL falls back to drivers that draw nowhere: good enough for a hidden
  // window (screenshots, tests), not for one somebody is meant to see.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  // The dummy driver is refused even for a hidden window; offscreen is accepted only for a hidden
  // one.
  if (driver == "dummy" || (driver == "offscreen" && !options.hidden)) {
    Log::Error("RenderWindow: no display to open a window on (SDL video driver \"{0}\")", driver);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SetContextAttributes();
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  // Each side falls back separately: 0 x 800 opens as 540 x 800.
  const int width = options.width > 0 ? options.width : 540;
  const int height = options.height > 0 ? options.height : 960;
  SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                        height, flags);
  if (!window) {
    Log::Error("RenderWindow: cannot create a {0}x{1} window: {2}", width, height, SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) {
    Log::Error("RenderWindow: cannot create a GL 3.3 core context: {0}", SDL_GetError());
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  // The version is encoded as major * 10 + minor, so 3.1 reads as 31 and is refused. The query
  // needs a current context, which SDL_GL_CreateContext has just provided.
  if (epoxy_gl_version() < 33) {
    Log::Error("RenderWindow: GL 3.3 is needed, the driver offers {0}.{1}", epoxy_gl_version() / 10,
               epoxy_gl_version() % 10);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  // The swap interval belongs to the current context, so it can be set only after the context
  // exists.
  SDL_GL_SetSwapInterval(0);  // the runner paces frames
  Log::Info("RenderWindow: {0} on {1} (SDL video driver \"{2}\")",
            reinterpret_cast<const char*>(glGetString(GL_VERSION)),
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)), driver);
  // The constructor is private, which rules out std::make_unique here.
  return std::unique_ptr<RenderWindow>(new RenderWindow(window, context, options.hidden));
}

}  // namespace engine
