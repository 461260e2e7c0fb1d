#pragma once

#include <fmt/core.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Severity of a log line; Off is only meaningful as a console threshold.
enum class LogLevel { Info, Warning, Error, Off };

// Lower-case name of a level: "info", "warning", "error" ("off" for Off).
const char* LevelName(LogLevel level);

// Process-wide log. Texts are UTF-8. A message with arguments is formatted the way fmt does
// ("{0}", "{1}"); a message without arguments is written as is, so stray braces are harmless.
// A format string that does not fit its arguments logs the raw text instead of throwing.
// Safe to call from any thread.
class Log {
 public:
  using Level = LogLevel;

  // Writes an informational line.
  static void Info(std::string_view text) { Write(Level::Info, text); }
  template <typename First, typename... Rest>
  static void Info(std::string_view format, First&& first, Rest&&... rest) {
    WriteFormatted(Level::Info, format, fmt::make_format_args(first, rest...));
  }

  // Writes a warning: something is off but the game carries on.
  static void Warning(std::string_view text) { Write(Level::Warning, text); }
  template <typename First, typename... Rest>
  static void Warning(std::string_view format, First&& first, Rest&&... rest) {
    WriteFormatted(Level::Warning, format, fmt::make_format_args(first, rest...));
  }

  // Writes an error: something failed and was skipped or replaced.
  static void Error(std::string_view text) { Write(Level::Error, text); }
  template <typename First, typename... Rest>
  static void Error(std::string_view format, First&& first, Rest&&... rest) {
    WriteFormatted(Level::Error, format, fmt::make_format_args(first, rest...));
  }

  // Writes a finished line at a level (Off writes nothing).
  static void Write(Level level, std::string_view text);
  // Formats and writes a line; on a bad format string the raw format text is written.
  static void WriteFormatted(Level level, std::string_view format, fmt::format_args args);

  // Lines below this level are not printed on the console (recorders still get them). Default Info.
  static void SetConsoleLevel(Level level);
  // The current console threshold.
  static Level ConsoleLevel();
};

// Records every log line written while it is alive, in order; several may be alive at once.
// Used by tests to check exact lines and by headless runs to write their report. Thread-safe.
class LogRecorder {
 public:
  // When a line was written: a frame number and seconds of game time (0 without a stamp source).
  struct Stamp {
    std::uint64_t frame = 0;
    double time = 0.0;
    bool operator==(const Stamp&) const = default;
  };
  struct Line {
    LogLevel level;
    std::string text;
    Stamp stamp{};
    bool operator==(const Line&) const = default;
  };
  // Gives the stamp of a line being recorded; called on whichever thread logs, so it must be
  // thread-safe.
  using StampSource = std::function<Stamp()>;

  // Starts recording.
  LogRecorder();
  // Stops recording.
  ~LogRecorder();
  LogRecorder(const LogRecorder&) = delete;
  LogRecorder& operator=(const LogRecorder&) = delete;

  // A copy of the lines recorded so far.
  std::vector<Line> Lines() const;
  // The texts recorded so far at one level.
  std::vector<std::string> Texts(LogLevel level) const;
  // Number of lines recorded so far.
  std::size_t Count() const;
  // Whether some line at this level contains the fragment.
  bool Contains(LogLevel level, std::string_view fragment) const;
  // Forgets the lines recorded so far.
  void Clear();
  // Stamps every line recorded from now on with `source` (none: frame 0, time 0).
  void SetStampSource(StampSource source);

 private:
  friend class Log;
  void Append(LogLevel level, std::string_view text);

  mutable std::mutex m_mutex;
  std::vector<Line> m_lines;
  StampSource m_stampSource;
};

// Readable output of a recorded line in test failure messages.
void PrintTo(const LogRecorder::Line& line, std::ostream* out);

}  // namespace engine
