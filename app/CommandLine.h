#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace app {

// A size in pixels (headless: the screen) or screen units (a window).
struct PixelSize {
  int width = 0;
  int height = 0;
};

// What the command line asked for.
struct Options {
  bool headless = false;
  bool demo = false;                      // run the built-in demo scene instead of the game
  std::optional<std::uint32_t> seed;      // fixes the random seed (and the start-up millisecond)
  std::optional<double> fixedDt;          // seconds per frame; headless default 1/60
  std::optional<std::uint64_t> frames;    // stop after this many frames
  std::optional<double> untilSeconds;     // stop after this much simulated time
  std::vector<std::string> contentDirs;   // override folders, searched before the packaged assets
  std::optional<std::string> inputFile;   // scripted touches
  std::optional<std::string> reportFile;  // JSON report of the run
  std::optional<std::string> persistentDir;  // where user data lives
  std::optional<std::string> screenshotFile; // PNG of the frame given by screenshotFrame
  std::uint64_t screenshotFrame = 1;
  std::optional<PixelSize> window;        // the window's size; headless, the screen's
  std::optional<std::string> firstScene;  // the scene opened first (default: the game's own)
  bool autoplay = false;                  // a bot plays
  int stages = 1;                         // stages the bot plays before the run ends
  bool quiet = false;                     // no log lines on the console
  bool checkContent = false;              // check every scene, template and map, then exit
  std::optional<int> mapId;               // the main game builds this map instead of stage 0's
  bool help = false;
};

struct ParseError {
  std::string message;
};

// Parses argv[1..]; never throws. Unknown options, missing or malformed values are errors.
std::variant<Options, ParseError> ParseCommandLine(const std::vector<std::string>& args);

// The --help text.
std::string UsageText();

}  // namespace app
