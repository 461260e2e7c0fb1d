#pragma once

#include "app/CommandLine.h"

namespace app {

// Runs without a window, GL or sound: fixed frame time, optional scripted input and report.
int RunHeadless(const Options& options);

}  // namespace app
