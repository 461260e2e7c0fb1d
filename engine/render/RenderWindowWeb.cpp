// The browser's RenderWindow: SDL's Emscripten window on the page's <canvas id="canvas"> with a
// WebGL 2 (GLES 3.0) context. The page's CSS sizes the canvas; SDL keeps its pixel size at the CSS
// size times devicePixelRatio, following resizes and orientation changes (SDL_WINDOWEVENT_SIZE_CHANGED).
#include "engine/render/RenderWindow.h"

#include <SDL2/SDL.h>
#include <emscripten/html5.h>
#include <epoxy/gl.h>

#include <cmath>

#include "engine/platform/Log.h"

namespace engine {
namespace {

constexpr const char* kCanvas = "#canvas";

void SetContextAttributes() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
}

void Fail(SDL_Window* window, const char* what) {
  Log::Error("RenderWindow: {0}: {1}", what, SDL_GetError());
  if (window) SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace

std::unique_ptr<RenderWindow> RenderWindow::Create(const WindowOptions& options) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Error("RenderWindow: SDL video does not start in this page: {0}", SDL_GetError());
    return nullptr;
  }
  SetContextAttributes();
  // Created at the canvas's CSS size: SDL then leaves the page's layout alone and sizes the pixels.
  double cssWidth = 0.0, cssHeight = 0.0;
  emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
  const int width = cssWidth >= 1.0 ? static_cast<int>(std::lround(cssWidth)) : options.width;
  const int height = cssHeight >= 1.0 ? static_cast<int>(std::lround(cssHeight)) : options.height;
  const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN;
  SDL_Window* window = SDL_CreateWindow(options.title.c_str(), 0, 0, width, height, flags);
  if (!window) {
    Fail(nullptr, "cannot use the page's canvas");
    return nullptr;
  }
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) {
    Fail(window, "this browser offers no WebGL 2");
    return nullptr;
  }
  Log::Info("RenderWindow: {0} on {1}", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  return std::unique_ptr<RenderWindow>(new RenderWindow(window, context, false));
}

}  // namespace engine
