/*
 * Copies and reads text through SDL while its video subsystem is up, and through the in-process
 * copy otherwise. A write updates both, so a read still has a text to return when SDL has no video
 * or gives a null pointer.
 */
#include "engine/platform/Clipboard.h"

#include <SDL2/SDL.h>

#include <utility>

#include "engine/platform/ClipboardCopy.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

bool HasSystemClipboard() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

}  // namespace

void SetClipboardText(std::string text) {
  if (HasSystemClipboard() && SDL_SetClipboardText(text.c_str()) != 0) {
    Log::Warning("[Clipboard] SDL_SetClipboardText failed: {0}; the text is kept in the process only",
                 SDL_GetError());
  }
  KeepClipboardCopy(std::move(text));
}

std::string GetClipboardText() {
  if (HasSystemClipboard()) {
    // Another application may have replaced it since our last copy.
    if (char* system = SDL_GetClipboardText()) {
      std::string text(system);
      // SDL allocated this buffer, so SDL_free must release it, after the text is copied.
      SDL_free(system);
      return text;
    }
  }
  return ClipboardCopy();
}

}  // namespace engine
