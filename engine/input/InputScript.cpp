/*
 * Turns JSON text into a list of InputStep values, rejecting the whole document at the first
 * problem. Parse checks size and nesting, builds the JSON tree, then hands each entry of "steps"
 * to ReadStep, which passes its fields to the smaller Read functions. Those return a Problem text,
 * empty on success, and callers prefix it with their position, so the final message reads from
 * source to step to field. Output arguments may be half filled after a problem; this does no harm
 * because Parse then drops the script.
 */
#include "engine/input/InputScript.h"

#include "engine/platform/JsonNesting.h"
#include "engine/platform/RegularFile.h"

#include <fmt/core.h>

#include <cmath>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

using Json = nlohmann::json;

// A reason why a value is wrong, empty when it is fine.
using Problem = std::string;

Problem ReadFrame(const Json& value, std::uint64_t& frame) {
  // Tests how the number was written, not its value: 3 passes, while 3.0 is held as a
  // floating-point number and fails.
  if (!value.is_number_integer()) return "\"frame\" must be a whole number";
  // The two integer kinds are compared in their own type. Read as unsigned, -5 would become a huge
  // frame number and get the wrong message; read as signed, a number above the signed range could
  // turn negative.
  if (value.is_number_unsigned() ? value.get<std::uint64_t>() == 0 : value.get<std::int64_t>() < 1) {
    return "\"frame\" must be 1 or more (1 is the first frame run)";
  }
  frame = value.get<std::uint64_t>();
  if (frame > InputScript::kMaxFrame)
    return fmt::format("\"frame\" must be at most {}", InputScript::kMaxFrame);
  return {};
}

Problem ReadNumber(const Json& value, const char* key, float& out) {
  if (!value.is_number()) return fmt::format("\"{}\" must be a number", key);
  const double number = value.get<double>();
  // The limit of ten million either way, itself allowed, also keeps the narrowing to float below
  // in range.
  if (!std::isfinite(number) || std::abs(number) > 1e7) return fmt::format("\"{}\" is out of range", key);
  out = static_cast<float>(number);
  return {};
}

// Both coordinates are reported under the pair's key, so a bad y in "from" reads as a problem with
// "from".
Problem ReadPoint(const Json& value, const char* key, Vec2& out) {
  if (!value.is_array() || value.size() != 2) return fmt::format("\"{}\" must be [x, y]", key);
  if (Problem p = ReadNumber(value[0], key, out.x); !p.empty()) return p;
  return ReadNumber(value[1], key, out.y);
}

Problem ReadName(const Json& value, const char* key, std::string& out) {
  // The type test has to come first, since get_ref throws on a value that isn't a string.
  if (!value.is_string() || value.get_ref<const std::string&>().empty()) {
    return fmt::format("\"{}\" must be a non-empty string", key);
  }
  out = value.get<std::string>();
  return {};
}

Problem ReadPhase(const Json& value, TouchPhase& phase) {
  static constexpr TouchPhase kPhases[] = {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Stationary,
                                           TouchPhase::Ended, TouchPhase::Canceled};
  if (value.is_string()) {
    const std::string& name = value.get_ref<const std::string&>();
    for (TouchPhase candidate : kPhases) {
      if (name == TouchPhaseName(candidate)) {
        phase = candidate;
        return {};
      }
    }
    // The spelling with two l's is accepted as well, though the message below lists only
    // "canceled".
    if (name == "cancelled") {
      phase = TouchPhase::Canceled;
      return {};
    }
  }
  // Reached both by values that aren't strings and by unknown names.
  return "\"phase\" must be one of \"began\", \"moved\", \"stationary\", \"ended\", \"canceled\"";
}

// "id" may be left out and then stays at finger 0. The other three keys are required, because
// their defaults (Began at 0, 0) would pass for real input.
Problem ReadTouch(const Json& value, std::size_t index, ScriptedTouch& touch) {
  const std::string where = fmt::format("touches[{}]: ", index);
  if (!value.is_object()) return where + "must be an object";
  bool hasPhase = false, hasX = false, hasY = false;
  for (const auto& [key, field] : value.items()) {
    Problem p;
    if (key == "id") {
      // The order matters: get throws on a string, so the type is tested first. An unsigned value
      // too big for int64, such as 18446744073709551615, converts to -1 and is caught by the "< 0"
      // test.
      if (!field.is_number_integer() || field.get<std::int64_t>() < 0 || field.get<std::int64_t>() > 1000) {
        p = "\"id\" must be a whole number from 0 to 1000";
      } else {
        touch.fingerId = field.get<int>();
      }
    } else if (key == "phase") {
      p = ReadPhase(field, touch.phase);
      hasPhase = true;
    } else if (key == "x") {
      p = ReadNumber(field, "x", touch.position.x);
      hasX = true;
    } else if (key == "y") {
      p = ReadNumber(field, "y", touch.position.y);
      hasY = true;
    } else {
      p = fmt::format("unknown key \"{}\"", key);
    }
    if (!p.empty()) return where + p;
  }
  if (!hasPhase) return where + "\"phase\" is missing";
  if (!hasX || !hasY) return where + "\"x\" and \"y\" are required";
  return {};
}

Problem ReadTouches(const Json& value, InputStep& step) {
  if (!value.is_array() || value.empty()) return "\"touches\" must be a non-empty array";
  // Array order is kept, and it later decides the order in which events of the same frame are fed.
  for (std::size_t i = 0; i < value.size(); ++i) {
    ScriptedTouch touch;
    if (Problem p = ReadTouch(value[i], i, touch); !p.empty()) return p;
    step.touches.push_back(touch);
  }
  return {};
}

Problem ReadSwipe(const Json& value, InputStep& step) {
  if (!value.is_object()) return "\"swipe\" must be an object with \"from\", \"to\" and \"frames\"";
  bool hasFrom = false, hasTo = false, hasFrames = false;
  for (const auto& [key, field] : value.items()) {
    Problem p;
    if (key == "from") {
      p = ReadPoint(field, "from", step.from);
      hasFrom = true;
    } else if (key == "to") {
      p = ReadPoint(field, "to", step.to);
      hasTo = true;
    } else if (key == "frames") {
      // The range is checked at 64 bits before the narrowing to int, so an oversized count can't
      // wrap into an accepted one.
      if (!field.is_number_integer() || field.get<std::int64_t>() < 1 ||
          field.get<std::int64_t>() > InputScript::kMaxSwipeFrames) {
        p = fmt::format("\"frames\" must be a whole number from 1 to {}", InputScript::kMaxSwipeFrames);
      } else {
        step.frames = field.get<int>();
      }
      hasFrames = true;
    } else {
      p = fmt::format("unknown key \"{}\" in \"swipe\"", key);
    }
    if (!p.empty()) return "swipe: " + p;
  }
  if (!hasFrom || !hasTo || !hasFrames) return "\"swipe\" needs \"from\", \"to\" and \"frames\"";
  return {};
}

// One action key per step keeps the order of what happens within a frame obvious.
Problem ReadStep(const Json& value, InputStep& step) {
  if (!value.is_object()) return "a step must be an object";
  bool hasFrame = false;
  // Counts action keys, since each one overwrites step.kind: a step with both "tap" and "swipe"
  // reaches 2 and is refused below instead of quietly keeping the last one read.
  int actions = 0;
  // The default JSON object iterates in sorted key order, not file order, so of two bad keys the
  // alphabetically first is reported. Missing keys can only be judged after the loop.
  for (const auto& [key, field] : value.items()) {
    Problem p;
    if (key == "frame") {
      p = ReadFrame(field, step.frame);
      hasFrame = true;
    } else if (key == "touches") {
      step.kind = InputStep::Kind::Touches;
      p = ReadTouches(field, step);
      ++actions;
    } else if (key == "tap") {
      step.kind = InputStep::Kind::Tap;
      p = ReadName(field, "tap", step.name);
      ++actions;
    } else if (key == "swipe") {
      step.kind = InputStep::Kind::Swipe;
      p = ReadSwipe(field, step);
      ++actions;
    } else if (key == "snapshot") {
      step.kind = InputStep::Kind::Snapshot;
      p = ReadName(field, "snapshot", step.name);
      ++actions;
    } else if (key == "comment") {
      if (!field.is_string()) p = "\"comment\" must be a string";
    } else {
      p = fmt::format("unknown key \"{}\"", key);
    }
    if (!p.empty()) return p;
  }
  if (!hasFrame) return "\"frame\" is missing";
  if (actions == 0) return "the step has no action (\"touches\", \"tap\", \"swipe\" or \"snapshot\")";
  if (actions > 1) return "a step holds exactly one of \"touches\", \"tap\", \"swipe\", \"snapshot\"";
  return {};
}

// Syntax errors come back as a discarded value because exceptions are turned off; the catch
// handles what can still be thrown, such as a failed allocation. Read the result only when `ok` is
// true.
Json ParseJson(std::string_view text, bool& ok) {
  try {
    Json document = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    ok = !document.is_discarded();
    return document;
  } catch (const std::exception&) {
    ok = false;
    return Json();
  }
}

}  // namespace

std::optional<InputScript> InputScript::Parse(std::string_view json, const std::string& source,
                                              std::string& error) {
  const std::string where = fmt::format("input script '{}'", source);
  // Size and nesting are checked on the raw text, so an oversized or very deep document is refused
  // before a tree is built for it.
  if (json.size() > kMaxBytes) {
    error = fmt::format("{}: larger than {} bytes", where, kMaxBytes);
    return std::nullopt;
  }
  if (FindExcessNesting(json, static_cast<std::size_t>(kMaxDepth)) != std::string_view::npos) {
    error = fmt::format("{}: nested deeper than {} levels", where, kMaxDepth);
    return std::nullopt;
  }
  bool ok = false;
  const Json document = ParseJson(json, ok);
  if (!ok) {
    error = where + ": not valid JSON";
    return std::nullopt;
  }
  if (!document.is_object()) {
    error = where + ": the document must be an object with \"steps\"";
    return std::nullopt;
  }
  InputScript script;
  script.m_source = source;
  bool hasSteps = false;
  for (const auto& [key, value] : document.items()) {
    if (key == "comment") {
      if (value.is_string()) continue;
      error = where + ": \"comment\" must be a string";
      return std::nullopt;
    }
    if (key != "steps") {
      error = fmt::format("{}: unknown key \"{}\"", where, key);
      return std::nullopt;
    }
    if (!value.is_array()) {
      error = where + ": \"steps\" must be an array";
      return std::nullopt;
    }
    // An empty array counts as present: {"steps": []} gives a valid script that does nothing.
    hasSteps = true;
    for (std::size_t i = 0; i < value.size(); ++i) {
      InputStep step;
      // Kept in the step so that messages logged during playback can still name its place in the
      // file.
      step.index = i;
      if (Problem p = ReadStep(value[i], step); !p.empty()) {
        error = fmt::format("{}: steps[{}]: {}", where, i, p);
        return std::nullopt;
      }
      script.m_steps.push_back(std::move(step));
    }
  }
  if (!hasSteps) {
    error = where + ": \"steps\" is missing";
    return std::nullopt;
  }
  return script;
}

// The size limit is handed to the reader too, so it applies while reading and again in Parse. The
// path doubles as the source name in errors.
std::optional<InputScript> InputScript::LoadFile(const std::string& path, std::string& error) {
  const FileReadResult file = ReadRegularFile(path, kMaxBytes);
  if (!file.Ok()) {
    error = fmt::format("input script '{}': cannot be read ({})", path, file.error);
    return std::nullopt;
  }
  return Parse(file.bytes, path, error);
}

}  // namespace engine
