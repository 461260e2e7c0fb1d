#include "app/HeadlessRunner.h"

#include <iostream>

#include "app/AppHost.h"
#include "engine/core/Runtime.h"

namespace app {
namespace {
constexpr std::uint64_t kDefaultFrames = 600;  // ten seconds at 60 frames per second
}

int RunHeadless(const Options& options) {
  Options run = options;
  if (!run.frames && !run.untilSeconds) run.frames = kDefaultFrames;
  AppHost host(run, AppHost::Mode::Headless);
  if (!host.Boot()) return 1;
  const double dt = run.fixedDt.value_or(1.0 / 60.0);
  while (!host.ReachedLimit()) host.Frame(dt);
  const auto& clock = host.Runtime().Clock();
  std::cout << "squadsurge: ran " << clock.frame << " frames (" << clock.time << " s simulated) of \""
            << host.FirstSceneName() << "\"\n";
  return host.FinishReport() ? 0 : 1;
}

}  // namespace app
