// The browser's system URL opener: a new tab that cannot reach back into the game's page.
#include <emscripten/em_asm.h>

#include "engine/platform/SystemUrlOpener.h"

namespace engine {

bool OpenWithSystem(const std::string& url) {
  return MAIN_THREAD_EM_ASM_INT({
    window.open(UTF8ToString($0), "_blank", "noopener,noreferrer");
    return 1;
  }, url.c_str()) != 0;
}

}  // namespace engine
