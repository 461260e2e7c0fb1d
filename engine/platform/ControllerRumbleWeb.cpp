// The browser's vibrator: navigator.vibrate where the browser has it (phones' Chrome and
// Firefox); elsewhere a rumble silently does nothing.
#include "engine/platform/ControllerRumble.h"

#include <emscripten/em_asm.h>

namespace engine {
namespace {
bool s_enabled = true;
}  // namespace

void ControllerRumble::SetEnabled(bool enabled) { s_enabled = enabled; }

bool ControllerRumble::IsEnabled() { return s_enabled; }

bool ControllerRumble::Rumble(std::int32_t milliseconds) {
  if (milliseconds < 1 || !s_enabled) return false;
  return MAIN_THREAD_EM_ASM_INT({
    return typeof navigator.vibrate === "function" && navigator.vibrate($0) ? 1 : 0;
  }, milliseconds) != 0;
}

}  // namespace engine
