#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace app {

// What the content check found: every problem as one line naming the file and the object path,
// and how much it looked at.
struct ContentReport {
  std::vector<std::string> problems;
  int scenes = 0;
  int templates = 0;
  int maps = 0;
  int stageRows = 0;
};

// Loads and checks, without running the game, every scene and template of the content folders
// (searched first, the last given first) and of the packaged assets (`packagedFolder`; empty: the
// game's own): the loader's own checks of component types, fields, values, references and nested
// templates, then what the game needs of a map, the stage table's rows and the assets the game
// loads by name.
ContentReport CheckContent(const std::vector<std::string>& contentDirs,
                           const std::filesystem::path& packagedFolder = {});

// --check-content: prints every problem and a summary line; 0 when there is none, 1 otherwise.
int RunContentCheck(const Options& options);

}  // namespace app
