/*
 * Sends each log line first to the console, if its level reaches the threshold, and then to every
 * live LogRecorder whatever the threshold. Formatted messages are turned into text and go through
 * the same Write. Recorders add themselves to a shared list when constructed and leave it when
 * destroyed; one mutex guards that list, and each recorder has its own for its lines.
 */
#include "engine/platform/Log.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <ostream>

namespace engine {
namespace {

// Shared by every thread; leaked on purpose so that logging from static destructors stays valid.
struct LogState {
  std::atomic<LogLevel> consoleLevel{LogLevel::Info};
  std::mutex recordersMutex;
  std::vector<LogRecorder*> recorders;
};

LogState& State() {
  static LogState* state = new LogState;
  return *state;
}

spdlog::level::level_enum ToSpdlog(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return spdlog::level::info;
    case LogLevel::Warning:
      return spdlog::level::warn;
    case LogLevel::Error:
      return spdlog::level::err;
    case LogLevel::Off:
      break;
  }
  return spdlog::level::off;
}

// Created on the first printed line, so a quiet test run never touches the console.
spdlog::logger& Console() {
  static spdlog::logger* console = [] {
    auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    auto* logger = new spdlog::logger("squadsurge", std::move(sink));
    logger->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
    // The logger lets every level through, so the threshold in PrintToConsole is the only filter.
    logger->set_level(spdlog::level::trace);
    logger->flush_on(spdlog::level::warn);
    return logger;
  }();
  return *console;
}

void PrintToConsole(LogLevel level, std::string_view text) {
  // Relies on the enumerators' order: with a threshold of Warning, Info is dropped while Warning
  // and Error print. A threshold of Off drops all three.
  if (level < State().consoleLevel.load(std::memory_order_relaxed)) {
    return;
  }
  try {
    Console().log(ToSpdlog(level), spdlog::string_view_t(text.data(), text.size()));
  } catch (const std::exception&) {
    // A console that cannot be written to must not take the game down.
  }
}

}  // namespace

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
    case LogLevel::Off:
      break;
  }
  return "off";
}

void Log::Write(Level level, std::string_view text) {
  if (level == Level::Off) {
    return;
  }
  PrintToConsole(level, text);
  LogState& state = State();
  // Held for the whole loop, so a recorder being destroyed on another thread waits in its
  // destructor until its Append has returned. The order is this mutex first, then the recorder's
  // own.
  std::lock_guard lock(state.recordersMutex);
  for (LogRecorder* recorder : state.recorders) {
    recorder->Append(level, text);
  }
}

void Log::WriteFormatted(Level level, std::string_view format, fmt::format_args args) {
  std::string text;
  try {
    text = fmt::vformat(fmt::string_view(format.data(), format.size()), args);
  } catch (const std::exception&) {
    // A failed format still leaves a line in the log, with its placeholders unfilled.
    text.assign(format);
  }
  Write(level, text);
}

void Log::SetConsoleLevel(Level level) { State().consoleLevel.store(level, std::memory_order_relaxed); }

Log::Level Log::ConsoleLevel() { return State().consoleLevel.load(std::memory_order_relaxed); }

LogRecorder::LogRecorder() {
  LogState& state = State();
  std::lock_guard lock(state.recordersMutex);
  state.recorders.push_back(this);
}

LogRecorder::~LogRecorder() {
  LogState& state = State();
  std::lock_guard lock(state.recordersMutex);
  std::erase(state.recorders, this);
}

// Returns a copy because other threads may append as soon as the lock is released.
std::vector<LogRecorder::Line> LogRecorder::Lines() const {
  std::lock_guard lock(m_mutex);
  return m_lines;
}

std::vector<std::string> LogRecorder::Texts(LogLevel level) const {
  std::lock_guard lock(m_mutex);
  std::vector<std::string> texts;
  for (const Line& line : m_lines) {
    if (line.level == level) {
      texts.push_back(line.text);
    }
  }
  return texts;
}

std::size_t LogRecorder::Count() const {
  std::lock_guard lock(m_mutex);
  return m_lines.size();
}

// Matching is case-sensitive, and an empty fragment matches any line of that level.
bool LogRecorder::Contains(LogLevel level, std::string_view fragment) const {
  std::lock_guard lock(m_mutex);
  return std::any_of(m_lines.begin(), m_lines.end(), [&](const Line& line) {
    return line.level == level && line.text.find(fragment) != std::string::npos;
  });
}

void LogRecorder::Clear() {
  std::lock_guard lock(m_mutex);
  m_lines.clear();
}

void LogRecorder::SetStampSource(StampSource source) {
  std::lock_guard lock(m_mutex);
  m_stampSource = std::move(source);
}

void LogRecorder::Append(LogLevel level, std::string_view text) {
  std::lock_guard lock(m_mutex);
  // The stamp source runs with both the recorder list's mutex and this recorder's held, so it must
  // not log or call back into this recorder: neither mutex is recursive.
  m_lines.push_back(Line{level, std::string(text), m_stampSource ? m_stampSource() : Stamp{}});
}

void PrintTo(const LogRecorder::Line& line, std::ostream* out) {
  *out << LevelName(line.level) << ": \"" << line.text << '"';
}

}  // namespace engine
