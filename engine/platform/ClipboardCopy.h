#pragma once

#include <string>

namespace engine {

// The text last copied by this process, kept on every platform: headless runs and tests read it
// back, and it is what a read gives where the system clipboard cannot be read.
void KeepClipboardCopy(std::string text);
std::string ClipboardCopy();

}  // namespace engine
