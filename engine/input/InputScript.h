#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Touch.h"

namespace engine {

// A raw finger event of a script step.
struct ScriptedTouch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position{0.0f};
};

// One step of an input script (docs/automation.md has the format).
struct InputStep {
  enum class Kind { Touches, Tap, Swipe, Snapshot };
  Kind kind = Kind::Touches;
  std::uint64_t frame = 1;             // 1 = the first frame run
  std::vector<ScriptedTouch> touches;  // Touches
  std::string name;                    // Tap: the element's object path; Snapshot: its name
  Vec2 from{0.0f}, to{0.0f};           // Swipe
  int frames = 1;                      // Swipe: frames from down to the last move
  std::size_t index = 0;               // position in the file's "steps", for messages
};

// A parsed input script. Parsing never throws: a bad document gives nullopt and an error naming
// the source and the step ("input script 'a.json': steps[2]: unknown key \"tapp\"").
class InputScript {
 public:
  // Largest script accepted, in bytes, and deepest nesting of arrays and objects.
  static constexpr std::size_t kMaxBytes = 4 * 1024 * 1024;
  static constexpr int kMaxDepth = 16;
  // Caps that keep one step from expanding into an absurd amount of work.
  static constexpr std::uint64_t kMaxFrame = 100'000'000;
  static constexpr int kMaxSwipeFrames = 100'000;

  // Parses a script from text; `source` names it in errors.
  static std::optional<InputScript> Parse(std::string_view json, const std::string& source,
                                          std::string& error);
  // Reads and parses a file.
  static std::optional<InputScript> LoadFile(const std::string& path, std::string& error);

  // The name given to Parse (the file path for LoadFile).
  const std::string& Source() const { return m_source; }
  // The steps in file order.
  const std::vector<InputStep>& Steps() const { return m_steps; }

 private:
  std::string m_source;
  std::vector<InputStep> m_steps;
};

}  // namespace engine
