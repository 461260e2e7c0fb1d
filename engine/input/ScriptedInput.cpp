/*
 * Keeps a schedule of actions keyed by frame and plays them into a TouchInput as raw finger calls.
 * Script steps and code-made steps are broken into single actions as they are added, and
 * OnFrameStart, called by the TouchInput, counts the frame and runs what is due. Taps are the
 * exception: they stay symbolic until their frame, when the resolver gives a position. Set the
 * resolver and snapshot handler before the frames that need them, and keep the TouchInput alive
 * longer than this object.
 */
#include "engine/input/ScriptedInput.h"

#include <fmt/core.h>

#include "engine/input/TouchInput.h"
#include "engine/platform/Log.h"

namespace engine {

ScriptedInput::ScriptedInput(TouchInput& input) : m_input(input) {
  // The callback captures `this`, so the destructor has to remove it, and the object can't be
  // copied or moved to another address.
  m_listener = m_input.AddFrameStartListener([this] { OnFrameStart(); });
}

ScriptedInput::~ScriptedInput() { m_input.RemoveFrameStartListener(m_listener); }

bool ScriptedInput::LoadFile(const std::string& path) {
  std::string error;
  const std::optional<InputScript> script = InputScript::LoadFile(path, error);
  if (!script) {
    Log::Error("[Input] {0}", error);
    return false;
  }
  // Reached only once the whole file has parsed, which is why a bad file adds no steps at all.
  Add(*script);
  return true;
}

bool ScriptedInput::LoadText(std::string_view json, const std::string& source) {
  std::string error;
  const std::optional<InputScript> script = InputScript::Parse(json, source, error);
  if (!script) {
    Log::Error("[Input] {0}", error);
    return false;
  }
  Add(*script);
  return true;
}

void ScriptedInput::Add(const InputScript& script) {
  for (const InputStep& step : script.Steps()) {
    AddStep(step, fmt::format("input script '{}' steps[{}]", script.Source(), step.index));
  }
}

void ScriptedInput::AddTouch(std::uint64_t frame, int fingerId, TouchPhase phase, Vec2 position) {
  ScheduleTouch(frame, ScriptedTouch{fingerId, phase, position}, "code");
}

// Translates a touch phase into the raw finger event that causes it; the TouchInput then makes the
// touch itself.
void ScriptedInput::ScheduleTouch(std::uint64_t frame, const ScriptedTouch& touch,
                                  const std::string& origin) {
  Action action{Action::Kind::Down, touch.fingerId, touch.position, {}, origin};
  switch (touch.phase) {
    case TouchPhase::Began:
      action.kind = Action::Kind::Down;
      break;
    case TouchPhase::Moved:
      action.kind = Action::Kind::Move;
      break;
    case TouchPhase::Ended:
      action.kind = Action::Kind::Up;
      break;
    case TouchPhase::Canceled:
      action.kind = Action::Kind::Cancel;
      break;
    case TouchPhase::Stationary:
      return;  // a finger that is down stays put by itself
  }
  Schedule(frame, std::move(action));
}

void ScriptedInput::AddTap(std::uint64_t frame, std::string path) {
  Schedule(frame, Action{Action::Kind::Tap, 0, Vec2(0.0f), std::move(path), "code"});
}

// Goes through AddStep so that swipes from code get the same timing and late-start shift as those
// from scripts.
void ScriptedInput::AddSwipe(std::uint64_t frame, Vec2 from, Vec2 to, int frames) {
  InputStep step;
  step.kind = InputStep::Kind::Swipe;
  step.frame = frame;
  step.from = from;
  step.to = to;
  step.frames = frames;
  AddStep(step, "code");
}

void ScriptedInput::AddSnapshot(std::uint64_t frame, std::string name) {
  Schedule(frame, Action{Action::Kind::Snapshot, 0, Vec2(0.0f), std::move(name), "code"});
}

void ScriptedInput::Schedule(std::uint64_t frame, Action action) {
  // Frames already started are moved to the next one: with frame 5 running, a request for frame 3
  // is stored under 6.
  m_schedule.emplace(std::max(frame, m_frame + 1), std::move(action));
}

// A step whose frame has already started is moved as a whole, so a late swipe keeps its shape.
void ScriptedInput::AddStep(const InputStep& step, const std::string& origin) {
  // The start is clamped once and the rest are offsets from it. With frame 5 running, a 3-frame
  // swipe meant for frame 3 goes down in 6, moves in 7 and 8 and lifts in 9; clamping each action
  // alone would squeeze them together.
  const std::uint64_t frame = std::max(step.frame, m_frame + 1);
  switch (step.kind) {
    case InputStep::Kind::Touches:
      for (const ScriptedTouch& touch : step.touches) ScheduleTouch(frame, touch, origin);
      return;
    case InputStep::Kind::Tap:
      Schedule(frame, Action{Action::Kind::Tap, 0, Vec2(0.0f), step.name, origin});
      return;
    case InputStep::Kind::Swipe: {
      // Counts below 1 are treated as 1, which gives a down at `from` and an up at `to` one frame
      // later, with no moves.
      const int frames = std::max(step.frames, 1);
      Schedule(frame, Action{Action::Kind::Down, 0, step.from, {}, origin});
      for (int k = 1; k < frames; ++k) {
        // Runs up to exactly 1 at the last move: 5 frames give 0.25, 0.5, 0.75 and 1. With one
        // frame the loop body is skipped, so the divisor is never 0.
        const float t = static_cast<float>(k) / static_cast<float>(frames - 1);
        Schedule(frame + k, Action{Action::Kind::Move, 0, step.from + (step.to - step.from) * t, {}, origin});
      }
      Schedule(frame + frames, Action{Action::Kind::Up, 0, step.to, {}, origin});
      return;
    }
    case InputStep::Kind::Snapshot:
      Schedule(frame, Action{Action::Kind::Snapshot, 0, Vec2(0.0f), step.name, origin});
      return;
  }
}

void ScriptedInput::OnFrameStart() {
  // Counted before anything runs, so whatever an action schedules lands in a later frame and the
  // loop below can't keep feeding itself.
  ++m_frame;
  while (!m_schedule.empty() && m_schedule.begin()->first <= m_frame) {
    // Taken out of the map before running, because Run can add entries and, through the snapshot
    // handler, call back into this object.
    const Action action = std::move(m_schedule.begin()->second);
    m_schedule.erase(m_schedule.begin());
    Run(action);
  }
}

void ScriptedInput::Run(const Action& action) {
  switch (action.kind) {
    case Action::Kind::Down:
      m_input.FingerDown(action.fingerId, action.position);
      return;
    case Action::Kind::Move:
      m_input.FingerMove(action.fingerId, action.position);
      return;
    case Action::Kind::Up:
      m_input.FingerUp(action.fingerId, action.position);
      return;
    case Action::Kind::Cancel:
      m_input.FingerCancel(action.fingerId);
      return;
    case Action::Kind::Tap:
      RunTap(action);
      return;
    case Action::Kind::Snapshot:
      if (m_snapshotHandler) {
        m_snapshotHandler(action.name);
      } else {
        Log::Warning("[Input] {0}: snapshot \"{1}\" at frame {2} has no handler", action.origin, action.name,
                     m_frame);
      }
      return;
  }
}

// The element's centre is looked up in the frame of the tap, so the tap lands where the element
// is at that moment; the finger goes up in the same place one frame later.
void ScriptedInput::RunTap(const Action& action) {
  // No resolver and no match both give nullopt; the tap is then dropped whole, with neither a down
  // nor an up.
  const std::optional<Vec2> centre = m_resolver ? m_resolver(action.name) : std::nullopt;
  if (!centre) {
    Log::Warning("[Input] {0}: tap at frame {1}: no visible element \"{2}\"{3}", action.origin, m_frame,
                 action.name, m_resolver ? "" : " (no UI to find it in)");
    return;
  }
  m_input.FingerDown(action.fingerId, *centre);
  // The up waits in the schedule, so IsFinished() stays false until the finger has lifted. It is
  // placed behind actions already stored for that frame, as emplace adds equal keys at the end.
  m_schedule.emplace(m_frame + 1, Action{Action::Kind::Up, action.fingerId, *centre, {}, action.origin});
}

}  // namespace engine
