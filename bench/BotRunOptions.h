#pragma once

#include <stdlib.h>

#include <string>

#include "app/CommandLine.h"

namespace bench {

// The options of a headless bot run over `stages` stages from the empty data folder `folder`,
// with the US locale's consent window first, as on a first start; seed 7, console quiet.
inline app::Options BotRunOptions(const std::string& folder, int stages) {
  setenv("LC_ALL", "en_US.UTF-8", 1);
  app::Options options;
  options.headless = true;
  options.autoplay = true;
  options.stages = stages;
  options.seed = 7;
  options.quiet = true;
  options.persistentDir = folder;
  return options;
}

}  // namespace bench
