/*
 * Queues raw finger events between frames and turns them into one touch list per BeginFrame.
 * m_tracked carries fingers from frame to frame, m_queue holds events not yet applied, and
 * m_frameTouches is the copy that readers get, less what an overlay takes. An event that would
 * give a finger a second phase change goes back into m_queue for the next frame.
 */
#include "engine/input/TouchInput.h"

#include <algorithm>

namespace engine {
namespace {
TouchInput* s_current = nullptr;

bool HasEnded(const Touch& touch) {
  return touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
}
}  // namespace

TouchInput::TouchInput() : m_previous(s_current) { s_current = this; }

TouchInput::~TouchInput() {
  if (s_current == this) s_current = m_previous;
}

TouchInput* TouchInput::Current() { return s_current; }

void TouchInput::FingerDown(int fingerId, Vec2 position) {
  m_queue.push_back({RawEvent::Kind::Down, fingerId, position});
}

void TouchInput::FingerMove(int fingerId, Vec2 position) {
  m_queue.push_back({RawEvent::Kind::Move, fingerId, position});
}

void TouchInput::FingerUp(int fingerId, Vec2 position) {
  m_queue.push_back({RawEvent::Kind::Up, fingerId, position});
}

void TouchInput::FingerCancel(int fingerId) {
  m_queue.push_back({RawEvent::Kind::Cancel, fingerId, Vec2(0.0f)});
}

void TouchInput::CancelAll() { m_queue.push_back({RawEvent::Kind::CancelAll, -1, Vec2(0.0f)}); }

void TouchInput::SetScreenSize(int width, int height) {
  // Kept at 1 or more because WindowToScreen divides by the window size, which copies this one
  // until SetWindowSize is called.
  m_screenSize = Vec2(static_cast<float>(std::max(width, 1)), static_cast<float>(std::max(height, 1)));
  if (!m_windowSizeSet) m_windowSize = m_screenSize;
}

void TouchInput::SetWindowSize(int width, int height) {
  m_windowSize = Vec2(static_cast<float>(std::max(width, 1)), static_cast<float>(std::max(height, 1)));
  m_windowSizeSet = true;
}

void TouchInput::BeginFrame() {
  ++m_frameCount;
  m_frameStartListeners.Invoke();
  // Ended fingers must go before the queue is applied, or Apply would defer a new press of the
  // same id again.
  StartFrameTouches();
  ApplyQueuedEvents();
  FinishFrameTouches();
  GiveTouchesToOverlay();
  m_frameListeners.Invoke();
}

void TouchInput::GiveTouchesToOverlay() {
  if (!m_overlay) return;
  const bool covered = m_overlay(m_frameTouches);
  // A finger that began under the overlay stays hidden until its press ends, even if the overlay
  // closes first. Its last touch is hidden too, since onOverlay is read before the id is erased. A
  // finger already down when the overlay came up is hidden only while it covers.
  std::erase_if(m_frameTouches, [&](const Touch& touch) {
    const auto held = std::find(m_overlayFingers.begin(), m_overlayFingers.end(), touch.fingerId);
    const bool onOverlay = held != m_overlayFingers.end();
    const bool finished = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
    if (onOverlay && finished) m_overlayFingers.erase(held);
    if (!onOverlay && covered && touch.phase == TouchPhase::Began && !finished) {
      m_overlayFingers.push_back(touch.fingerId);
    }
    return covered || onOverlay;
  });
}

ListenerId TouchInput::AddFrameStartListener(std::function<void()> listener) {
  return m_frameStartListeners.Add(std::move(listener));
}

bool TouchInput::RemoveFrameStartListener(ListenerId id) { return m_frameStartListeners.Remove(id); }

ListenerId TouchInput::AddFrameListener(std::function<void()> listener) {
  return m_frameListeners.Add(std::move(listener));
}

bool TouchInput::RemoveFrameListener(ListenerId id) { return m_frameListeners.Remove(id); }

// Fingers that ended last frame are gone; the others hold still until an event says otherwise.
void TouchInput::StartFrameTouches() {
  std::erase_if(m_tracked, [](const Tracked& tracked) { return HasEnded(tracked.touch); });
  for (Tracked& tracked : m_tracked) {
    // Provisional: a Move event changes only the position, and FinishFrameTouches compares that
    // with frameStart to choose Moved.
    tracked.touch.phase = TouchPhase::Stationary;
    tracked.frameStart = tracked.touch.position;
  }
}

// Applies the queue in order. Once one of a finger's events has to wait for the next frame, all
// its later events wait too, so a finger's history is never reordered.
void TouchInput::ApplyQueuedEvents() {
  std::vector<RawEvent> events;
  events.swap(m_queue);
  std::vector<RawEvent> deferred;
  std::vector<int> waiting;
  auto isWaiting = [&](int id) { return std::find(waiting.begin(), waiting.end(), id) != waiting.end(); };
  auto applyOrDefer = [&](const RawEvent& event) {
    // Down, Up, Down of one finger in a single gap takes three frames: the first Down shows Began
    // and the rest wait, then Up shows Ended and the second Down waits, then that Down shows
    // Began.
    if (isWaiting(event.fingerId) || !Apply(event)) {
      deferred.push_back(event);
      if (!isWaiting(event.fingerId)) waiting.push_back(event.fingerId);
    }
  };
  for (const RawEvent& event : events) {
    if (event.kind != RawEvent::Kind::CancelAll) {
      applyOrDefer(event);
      continue;
    }
    // Expanded into one Cancel per finger still down at this point in the queue, so each can wait
    // on its own: a finger that began this frame is canceled in the next.
    std::vector<int> down;
    for (const Tracked& tracked : m_tracked) {
      if (!HasEnded(tracked.touch)) down.push_back(tracked.touch.fingerId);
    }
    for (int id : down) applyOrDefer({RawEvent::Kind::Cancel, id, Vec2(0.0f)});
  }
  m_queue.swap(deferred);
}

// Applies one event to this frame's state; false when it must wait for the next frame.
bool TouchInput::Apply(const RawEvent& event) {
  Tracked* tracked = FindTracked(event.fingerId);
  if (tracked && HasEnded(tracked->touch)) return false;  // a new press of this finger starts next frame
  const bool beganNow = tracked && tracked->touch.phase == TouchPhase::Began;
  switch (event.kind) {
    case RawEvent::Kind::Down:
      if (tracked) {
        tracked->touch.position = event.position;  // a missed up: carry on with the same press
      } else {
        m_tracked.push_back(
            {Touch{event.fingerId, event.position, Vec2(0.0f), TouchPhase::Began}, event.position});
      }
      return true;
    case RawEvent::Kind::Move:
      if (tracked) tracked->touch.position = event.position;
      return true;
    case RawEvent::Kind::Up:
    case RawEvent::Kind::Cancel:
      // Counts as applied, so an event for an untracked finger is dropped instead of staying
      // queued.
      if (!tracked) return true;
      if (beganNow) return false;  // show Began for a whole frame first
      // A Cancel carries only a placeholder position, so the finger keeps its last one.
      if (event.kind == RawEvent::Kind::Up) tracked->touch.position = event.position;
      tracked->touch.phase = event.kind == RawEvent::Kind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
      return true;
    case RawEvent::Kind::CancelAll:
      return true;
  }
  return true;
}

// The pointer holds only until m_tracked gains or loses an entry.
TouchInput::Tracked* TouchInput::FindTracked(int fingerId) {
  for (Tracked& tracked : m_tracked) {
    if (tracked.touch.fingerId == fingerId) return &tracked;
  }
  return nullptr;
}

void TouchInput::FinishFrameTouches() {
  m_frameTouches.clear();
  for (Tracked& tracked : m_tracked) {
    Touch& touch = tracked.touch;
    // Measured over the whole frame: moves from x 10 to 14 to 20 give 10. Ended and Canceled
    // touches keep their delta, and only Stationary can become Moved below.
    touch.deltaPosition = touch.phase == TouchPhase::Began ? Vec2(0.0f) : touch.position - tracked.frameStart;
    if (touch.phase == TouchPhase::Stationary && touch.deltaPosition != Vec2(0.0f))
      touch.phase = TouchPhase::Moved;
    m_frameTouches.push_back(touch);
  }
}

}  // namespace engine
