#pragma once

#include <string>

namespace engine {

// The system clipboard when SDL's video subsystem is running; otherwise a text kept in this
// process, so headless runs and tests can copy and read back. Call from the main thread.

// Puts text on the clipboard (the in-process copy is kept too).
void SetClipboardText(std::string text);
// The clipboard's text; "" when it holds none.
std::string GetClipboardText();

}  // namespace engine
