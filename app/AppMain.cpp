/*
 * Picks one runner per process: the content check wins over everything, and a screenshot request
 * overrides --headless because only the windowed runner is given it.
 */
#include "app/AppMain.h"

#include <cstdlib>
#include <iostream>

#include "app/ContentCheck.h"
#include "app/HeadlessRunner.h"
#include "app/WindowedRunner.h"

namespace app {
namespace {
bool HasDisplay() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // A variable that is set but empty counts as no display.
  return (x11 && *x11) || (wayland && *wayland);
}
}  // namespace

int RunApp(const Options& options) {
  if (options.checkContent) return RunContentCheck(options);
  if (options.headless && !options.screenshotFile) return RunHeadless(options);
  if (!HasDisplay() && !options.screenshotFile) {
    std::cerr << "squadsurge: no display found; running headless (use --headless to say so)\n";
    return RunHeadless(options);
  }
  return RunWindowed(options);
}

}  // namespace app
