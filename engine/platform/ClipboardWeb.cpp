// The browser's clipboard: a copy goes to navigator.clipboard (asynchronous, and refused by some
// browsers outside a user gesture or a secure page), and is always kept in the process, which is
// what a read gives back: reading the system clipboard would need a permission prompt.
#include "engine/platform/Clipboard.h"

#include <emscripten/em_asm.h>

#include <utility>

#include "engine/platform/ClipboardCopy.h"

namespace engine {

void SetClipboardText(std::string text) {
  MAIN_THREAD_EM_ASM({
    const text = UTF8ToString($0);
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(text).catch((error) => console.warn("clipboard: " + error.message));
    }
  }, text.c_str());
  KeepClipboardCopy(std::move(text));
}

std::string GetClipboardText() {
  return ClipboardCopy();
}

}  // namespace engine
