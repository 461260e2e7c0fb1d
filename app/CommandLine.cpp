/*
 * Turns the argument list into an Options value, or stops at the first bad argument with a text
 * for the user. Names are looked up in two tables: flags map to a bool member, and options with a
 * value map to a handler that parses, checks the range and stores. The small parsers return
 * nothing on bad text instead of throwing, and the handlers turn that into the message. A repeated
 * option overwrites the earlier value, except --content, which collects folders.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <system_error>

namespace app {
namespace {

// Accepts the text only when the number fills it completely: "12x" stops before the end and is
// refused, as are empty text, leading spaces and a plus sign. A value too large for T comes back
// as an error, not wrapped, and an unsigned T refuses a minus sign.
template <class T>
std::optional<T> ParseInteger(const std::string& text) {
  T value{};
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

std::optional<double> ParsePositiveSeconds(const std::string& text) {
  try {
    std::size_t used = 0;
    const double value = std::stod(text, &used);
    // stod reads a leading number and ignores the rest, so "1.5s" gives 1.5 with 3 of 4 characters
    // used and is refused here. It also accepts "inf" and "nan"; nan would pass the test against
    // 0, hence isfinite.
    if (used != text.size() || !std::isfinite(value) || value <= 0.0) return std::nullopt;
    return value;
  } catch (...) {
    // stod throws both for text without a number and for one out of range; either is simply a bad
    // value.
    return std::nullopt;
  }
}

// Below a millisecond a run needs millions of frames for a few seconds of play: a bot's run
// would effectively never end.
constexpr double kMinFixedDt = 0.001;

// "WIDTHxHEIGHT", each side from 16 to 8192.
std::optional<PixelSize> ParsePixelSize(const std::string& text) {
  // The first x splits the text, so "540x960x2" leaves "960x2" as the height, which is not a whole
  // number and fails.
  const auto x = text.find('x');
  if (x == std::string::npos) return std::nullopt;
  const auto width = ParseInteger<int>(text.substr(0, x));
  const auto height = ParseInteger<int>(text.substr(x + 1));
  auto fits = [](const std::optional<int>& side) { return side && *side >= 16 && *side <= 8192; };
  if (!fits(width) || !fits(height)) return std::nullopt;
  return PixelSize{*width, *height};
}

using ValueHandler = std::function<std::optional<std::string>(Options&, const std::string&)>;

// Each option that takes a value; the handler returns an error text or nothing.
const std::map<std::string, ValueHandler>& ValueOptions() {
  // Built on the first call and kept for the whole process, so the iterators taken from it during
  // parsing stay valid.
  static const std::map<std::string, ValueHandler> options = {
      {"--seed",
       [](Options& o, const std::string& v) -> std::optional<std::string> {
         auto seed = ParseInteger<std::uint32_t>(v);
         if (!seed) return "--seed needs a whole number from 0 to 4294967295, got \"" + v + "\"";
         o.seed = *seed;
         return std::nullopt;
       }},
      {"--fixed-dt",
       [](Options& o, const std::string& v) -> std::optional<std::string> {
         auto dt = ParsePositiveSeconds(v);
         if (!dt || *dt < kMinFixedDt || *dt > 1.0) {
           return "--fixed-dt needs seconds from 0.001 to 1, got \"" + v + "\"";
         }
         o.fixedDt = *dt;
         return std::nullopt;
       }},
      {"--frames",
       [](Options& o, const std::string& v) -> std::optional<std::string> {
         auto frames = ParseInteger<std::uint64_t>(v);
         // Zero is allowed: the frame limit is then reached before any frame has run, which gives
         // a start-up-only run.
         if (!frames) return "--frames needs a whole number from 0, got \"" + v + "\"";
         o.frames = *frames;
         return std::nullopt;
       }},
      {"--until-seconds",
       [](Options& o, const std::string& v) -> std::optional<std::string> {
         auto seconds = ParsePositiveSeconds(v);
         if (!seconds) return "--until-seconds needs seconds above 0, got \"" + v + "\"";
         o.untilSeconds = *seconds;
         return std::nullopt;
       }},
      {"--content",
       [](Options& o, const std::string& v) -> std::optional<std::string> {
         std::error_code error;
         // With the error code, a path that cannot be examined gives false instead of an
         // exception.
         if (v.empty() || !std::filesystem::is_directory(v, error)) {
           return "--content needs an existing folder, got \"" + v + "\"";
         }
         // Folders keep their command-line order, which is also the order in which they are handed
         // to the asset loader.
         o.contentDirs.push_back(v);
         return std::nullopt;
       }},
      {"--input",
       [](Options& o, const std::string& v) -> std::optional<std::string> {
         // Only the name is kept here; the script is loaded while the host boots, so an unreadable
         // one is a boot failure, not a parse error.
         o.inputFile = v;
         return std::nullopt;
       }},
      {"--report",
       [](Options& o, const std::string& v) -> std::optional<std::string> {
         o.reportFile = v;
         return std::nullopt;
       }},
      {"--persistent",
       [](Options& o, const std::string& v) -> std::optional<std::string> {
         if (v.empty()) return std::string("--persistent needs a folder");
         o.persistentDir = v;
         return std::nullopt;
       }},
      {"--screenshot",
       [](Options& o, const std::string& v) -> std::optional<std::string> {
         o.screenshotFile = v;
         return std::nullopt;
       }},
      {"--at-frame",
       [](Options& o, const std::string& v) -> std::optional<std::string> {
         auto frame = ParseInteger<std::uint64_t>(v);
         // Captured frames count from 1, so 0 is refused here although --frames accepts it.
         if (!frame || *frame == 0) return "--at-frame needs a whole number above 0, got \"" + v + "\"";
         o.screenshotFrame = *frame;
         return std::nullopt;
       }},
      {"--window",
       [](Options& o, const std::string& v) -> std::optional<std::string> {
         auto size = ParsePixelSize(v);
         if (!size) return "--window needs WIDTHxHEIGHT, each from 16 to 8192, got \"" + v + "\"";
         o.window = *size;
         return std::nullopt;
       }},
      {"--scene",
       [](Options& o, const std::string& v) -> std::optional<std::string> {
         if (v.empty()) return std::string("--scene needs a scene name");
         o.firstScene = v;
         return std::nullopt;
       }},
      {"--stages",
       [](Options& o, const std::string& v) -> std::optional<std::string> {
         auto stages = ParseInteger<int>(v);
         if (!stages || *stages < 1 || *stages > 1000) return "--stages needs a whole number from 1 to 1000, got \"" + v + "\"";
         o.stages = *stages;
         return std::nullopt;
       }},
      {"--map",
       [](Options& o, const std::string& v) -> std::optional<std::string> {
         auto map = ParseInteger<int>(v);
         // A signed type lets "-3" parse as a number, so the sign has to be tested separately.
         if (!map || *map < 0) return "--map needs a map id, a whole number from 0, got \"" + v + "\"";
         o.mapId = *map;
         return std::nullopt;
       }},
  };
  return options;
}

// Maps each flag to the member it switches on, so a new flag needs one entry and no code; two
// spellings may share a member, as --help and -h do.
const std::map<std::string, bool Options::*>& FlagOptions() {
  static const std::map<std::string, bool Options::*> flags = {
      {"--headless", &Options::headless}, {"--demo", &Options::demo},   {"--autoplay", &Options::autoplay},
      {"--quiet", &Options::quiet},       {"--help", &Options::help},   {"-h", &Options::help},
      {"--check-content", &Options::checkContent},
  };
  return flags;
}

}  // namespace

// The arguments must come without the program name, since the first element is already parsed as
// an option.
std::variant<Options, ParseError> ParseCommandLine(const std::vector<std::string>& args) {
  Options options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> inlineValue;
    // Only the first equals sign splits, so "--content=a=b" has the value "a=b". "--seed=" has an
    // empty value, which counts as given and is left to the handler to judge.
    if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
      inlineValue = name.substr(eq + 1);
      name = name.substr(0, eq);
    }
    // A flag written with a value, such as "--quiet=1", skips this branch, is not found among the
    // value options either, and is reported as unknown.
    if (auto flag = FlagOptions().find(name); flag != FlagOptions().end() && !inlineValue) {
      options.*(flag->second) = true;
      continue;
    }
    auto handler = ValueOptions().find(name);
    if (handler == ValueOptions().end()) return ParseError{"unknown option \"" + args[i] + "\" (see --help)"};
    if (!inlineValue && i + 1 >= args.size()) return ParseError{name + " needs a value"};
    // Without an inline value the next argument is consumed whatever it looks like, so in "--seed
    // -1" the "-1" reaches the handler and gets its range message.
    const std::string value = inlineValue ? *inlineValue : args[++i];
    if (auto error = handler->second(options, value)) return ParseError{*error};
  }
  // Tested after the loop so that the order of the two does not matter. The host looks at the
  // frame limit first and would otherwise silently ignore the seconds.
  if (options.frames && options.untilSeconds) {
    return ParseError{"give either --frames or --until-seconds, not both"};
  }
  return options;
}

// The ranges and defaults below are plain text, not taken from the handlers, so a changed limit
// has to be changed here as well.
std::string UsageText() {
  return R"(Usage: squadsurge [options]

  --headless             no window, no GL, silent audio
  --demo                 run the small demo scene instead of the game
  --autoplay             a bot plays (first start: it answers the consent window)
  --stages N             stages the bot plays before the run ends (default 1)
  --seed N               fixed random seed, for reproducible runs
  --fixed-dt SECONDS     fixed frame time, 0.001 to 1 (headless default 1/60)
  --frames N             stop after N frames (0: start up and stop)
  --until-seconds T      stop after T seconds of simulated time
  --content DIR          an existing override folder searched before the packaged assets (repeatable)
  --input FILE           scripted touches and taps (docs/automation.md)
  --report FILE          write a JSON report of the run
  --persistent DIR       where user data is kept (default: the XDG data folder)
  --screenshot FILE      write a PNG of frame --at-frame N at the window's drawable size
                         (needs a display; Xvfb works; steps like a headless run)
  --at-frame N           the frame to capture (default 1)
  --window WxH           window size (default 540x960); headless, the screen size in
                         pixels (default 1080x1920)
  --scene NAME           the scene opened first
  --map N                the main game builds map N (Map/Map_N.prefab) instead of stage 0's
  --check-content        check every scene, template, map and the stage table, print each
                         problem and exit (non-zero when there is any); honours --content
  --quiet                no log lines on the console
  -h, --help             this text
)";
}

}  // namespace app
