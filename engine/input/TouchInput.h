#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Subsystems.h"
#include "engine/input/Touch.h"
#include "engine/platform/Listener.h"

union SDL_Event;

namespace engine {

// The runtime's touch state. Between frames it collects raw finger events (from SDL, a script or
// a test); BeginFrame (step 2 of the frame) turns them into this frame's touch list and then runs
// the after-input listeners (the UI dispatches its pointer events there, before any hook).
//
// Each finger changes phase at most once per frame, so that nothing reading the list misses a
// press: a finger that goes down and up between two frames shows Began in one frame and Ended in
// the next; events that do not fit are kept, in order, for the next frame.
//
// Coordinates are drawable pixels, origin top-left, y down (see Touch.h).
class TouchInput : public InputSystem {
 public:
  TouchInput();
  ~TouchInput() override;
  TouchInput(const TouchInput&) = delete;
  TouchInput& operator=(const TouchInput&) = delete;

  // The most recently created instance that is still alive, or nullptr.
  static TouchInput* Current();

  // --- Raw events, between frames -----------------------------------------------------------
  // A finger touched the screen.
  void FingerDown(int fingerId, Vec2 position);
  // A finger that is down moved; ignored for fingers that are not down.
  void FingerMove(int fingerId, Vec2 position);
  // A finger left the screen at `position`.
  void FingerUp(int fingerId, Vec2 position);
  // One finger's press was taken away (it ends as Canceled where it is).
  void FingerCancel(int fingerId);
  // Every finger's press was taken away (focus lost, app paused).
  void CancelAll();

  // Size of the drawable area in pixels; default 1080 x 1920.
  void SetScreenSize(int width, int height);
  // The drawable size in pixels.
  Vec2 ScreenSize() const { return m_screenSize; }
  // Size of the window in window points; mouse positions are scaled from it to the drawable size
  // (they differ on high-DPI screens). Defaults to the screen size.
  void SetWindowSize(int width, int height);
  // The window size in window points.
  Vec2 WindowSize() const { return m_windowSize; }

  // Translates an SDL event: finger events (normalised coordinates x screen size), the mouse's
  // left button as finger 0, window resizes and focus loss. Other events are ignored.
  void HandleSdlEvent(const SDL_Event& event);

  // --- The frame ------------------------------------------------------------------------------
  // Runs the frame-start listeners, turns the queued events into this frame's touches, then runs
  // the after-input listeners. Called by the runtime in step 2 of each frame.
  void BeginFrame() override;
  // This frame's touches, in the order the fingers went down.
  const std::vector<Touch>& Touches() const { return m_frameTouches; }
  // Number of BeginFrame calls so far.
  std::uint64_t FrameCount() const { return m_frameCount; }

  // A full-screen overlay (an interstitial ad) that takes every touch while it is up. Called in
  // BeginFrame with the frame's touches before any listener sees them; returns whether it covers
  // the screen. While it does, and for fingers that went down while it did, the touches are
  // removed from Touches(): nothing under the overlay sees them. One overlay; empty: none.
  using Overlay = std::function<bool(const std::vector<Touch>&)>;
  void SetOverlay(Overlay overlay) { m_overlay = std::move(overlay); }

  // Runs at the start of BeginFrame, before queued events are read (scripted input feeds here).
  ListenerId AddFrameStartListener(std::function<void()> listener);
  // Removes a frame-start listener; false for an unknown id.
  bool RemoveFrameStartListener(ListenerId id);
  // Runs at the end of BeginFrame, once this frame's touches are known.
  ListenerId AddFrameListener(std::function<void()> listener);
  // Removes an after-input listener; false for an unknown id.
  bool RemoveFrameListener(ListenerId id);

 private:
  struct RawEvent {
    enum class Kind { Down, Move, Up, Cancel, CancelAll };
    Kind kind;
    int fingerId;
    Vec2 position;
  };
  struct Tracked {
    Touch touch;
    Vec2 frameStart;  // where the finger was when the frame began
  };

  void StartFrameTouches();
  void ApplyQueuedEvents();
  bool Apply(const RawEvent& event);
  Tracked* FindTracked(int fingerId);
  void FinishFrameTouches();
  void GiveTouchesToOverlay();
  int SdlFingerToId(std::int64_t sdlFinger, bool allocate);
  void ReleaseSdlFinger(std::int64_t sdlFinger);
  Vec2 WindowToScreen(int x, int y) const;

  std::vector<Tracked> m_tracked;
  std::vector<Touch> m_frameTouches;
  std::vector<RawEvent> m_queue;
  Vec2 m_screenSize{1080.0f, 1920.0f};
  Vec2 m_windowSize{1080.0f, 1920.0f};
  bool m_windowSizeSet = false;
  bool m_mouseDown = false;
  std::vector<std::pair<std::int64_t, int>> m_sdlFingers;
  std::uint64_t m_frameCount = 0;
  Overlay m_overlay;
  std::vector<int> m_overlayFingers;  // went down on the overlay and are still down
  Listener<> m_frameStartListeners;
  Listener<> m_frameListeners;
  TouchInput* m_previous = nullptr;
};

}  // namespace engine
