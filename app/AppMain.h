#pragma once

#include "app/CommandLine.h"

namespace app {

// Runs the game (or the demo) as the options say; returns the process exit code.
int RunApp(const Options& options);

}  // namespace app
