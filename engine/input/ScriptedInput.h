#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/input/InputScript.h"
#include "engine/input/Touch.h"
#include "engine/platform/Listener.h"

namespace engine {

class TouchInput;

// Plays input into a TouchInput: steps read from an input script, or added from code (the bot).
// At the start of each frame (before the touches of that frame are made) it feeds the raw events
// of that frame, so scripted touches go through exactly the path a finger does.
//
// Frames count from 1, the first frame run after the ScriptedInput was attached; attach it before
// the runtime's first frame. A step added for a frame that has already started runs in the next.
class ScriptedInput {
 public:
  // Finds the screen centre of a UI element by object path; nullopt when it cannot be tapped.
  using TapResolver = std::function<std::optional<Vec2>(const std::string&)>;
  using SnapshotHandler = std::function<void(const std::string&)>;

  // Attaches to the touch input's frame start; detaches when destroyed.
  explicit ScriptedInput(TouchInput& input);
  ~ScriptedInput();
  ScriptedInput(const ScriptedInput&) = delete;
  ScriptedInput& operator=(const ScriptedInput&) = delete;

  // Reads a script file and adds its steps; false (after logging the error) on a bad file, in
  // which case nothing of it is added.
  bool LoadFile(const std::string& path);
  // The same from text; `source` names it in messages.
  bool LoadText(std::string_view json, const std::string& source);
  // Adds the steps of a parsed script.
  void Add(const InputScript& script);

  // --- Steps from code ---------------------------------------------------------------------
  // A raw finger event in `frame` (Stationary adds nothing).
  void AddTouch(std::uint64_t frame, int fingerId, TouchPhase phase, Vec2 position);
  // Finger 0 down at the element's centre in `frame` and up in the next one.
  void AddTap(std::uint64_t frame, std::string path);
  // Finger 0 down at `from` in `frame`, moves over the next frames - 1 frames evenly to `to`,
  // up at `to` in frame + frames.
  void AddSwipe(std::uint64_t frame, Vec2 from, Vec2 to, int frames);
  // Calls the snapshot handler with `name` in `frame`.
  void AddSnapshot(std::uint64_t frame, std::string name);

  // How taps find their element (UiSystem::TapResolver); without one every tap is skipped with a warning.
  void SetTapResolver(TapResolver resolver) { m_resolver = std::move(resolver); }
  // What a snapshot step calls (the runner records the UI snapshot under the name).
  void SetSnapshotHandler(SnapshotHandler handler) { m_snapshotHandler = std::move(handler); }

  // The frame now running (0 before the first).
  std::uint64_t CurrentFrame() const { return m_frame; }
  // True when no step is left to play.
  bool IsFinished() const { return m_schedule.empty(); }

 private:
  struct Action {
    enum class Kind { Down, Move, Up, Cancel, Tap, Snapshot };
    Kind kind;
    int fingerId = 0;
    Vec2 position{0.0f};
    std::string name;
    std::string origin;  // "input script 'x.json' steps[3]" or "code", for messages
  };

  void Schedule(std::uint64_t frame, Action action);
  void ScheduleTouch(std::uint64_t frame, const ScriptedTouch& touch, const std::string& origin);
  void AddStep(const InputStep& step, const std::string& origin);
  void OnFrameStart();
  void Run(const Action& action);
  void RunTap(const Action& action);

  TouchInput& m_input;
  ListenerId m_listener = kNoListener;
  std::uint64_t m_frame = 0;
  std::multimap<std::uint64_t, Action> m_schedule;  // equal frames keep the order they were added
  TapResolver m_resolver;
  SnapshotHandler m_snapshotHandler;
};

}  // namespace engine
