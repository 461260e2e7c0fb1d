#pragma once

#include "app/CommandLine.h"

namespace app {

// Runs in a window at the target frame rate (or, with --screenshot, in a hidden window until the
// frame to capture). Returns the process exit code; 3 when no window could be opened.
int RunWindowed(const Options& options);

}  // namespace app
