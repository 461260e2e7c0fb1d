// TouchInput::HandleSdlEvent with hand-made SDL events: no window or video driver is needed.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/input/TouchInput.h"

using engine::TouchInput;
using engine::TouchPhase;
using engine::Vec2;

namespace {

// The defaults describe an ordinary left press from a real mouse; tests override the button or the
// source id to build events that must be ignored. Positions are in window points, as SDL reports
// them.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event event{};
  event.type = type;
  event.button.button = button;
  event.button.x = x;
  event.button.y = y;
  event.button.which = which;
  return event;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.x = x;
  event.motion.y = y;
  event.motion.which = which;
  return event;
}

// SDL gives finger positions as fractions of the window from 0 to 1, not as points. The default
// device is just one that differs from SDL_MOUSE_TOUCHID, which marks touches made from mouse
// events.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 1) {
  SDL_Event event{};
  event.type = type;
  event.tfinger.touchId = device;
  event.tfinger.fingerId = finger;
  event.tfinger.x = x;
  event.tfinger.y = y;
  return event;
}

class SdlTranslationTest : public ::testing::Test {
 protected:
  SdlTranslationTest() {
    // Mouse positions are scaled by screen size over window size, here 1080 / 540 = 1920 / 960 =
    // 2. With equal sizes a missing conversion would go unnoticed.
    input.SetScreenSize(1080, 1920);
    input.SetWindowSize(540, 960);  // a high-DPI window: two pixels per point
  }
  TouchInput input;
};

}  // namespace

TEST_F(SdlTranslationTest, LeftMouseButtonIsFingerZeroInDrawablePixels) {
  input.HandleSdlEvent(MouseMotion(10, 10));  // hovering presses nothing
  input.HandleSdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 200));
  input.BeginFrame();
  ASSERT_EQ(input.Touches().size(), 1u);
  EXPECT_EQ(input.Touches()[0].fingerId, 0);
  EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Began);
  // The point (100, 200) doubled.
  EXPECT_EQ(input.Touches()[0].position, Vec2(200, 400));

  input.HandleSdlEvent(MouseMotion(110, 200));
  input.BeginFrame();
  EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Moved);
  // Deltas are in drawable pixels too: 10 points to the right become 20.
  EXPECT_EQ(input.Touches()[0].deltaPosition, Vec2(20, 0));

  input.HandleSdlEvent(MouseButton(SDL_MOUSEBUTTONUP, 120, 210));
  input.BeginFrame();
  EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Ended);
  // The release brings its own position, which replaces that of the last motion: (120, 210)
  // doubled.
  EXPECT_EQ(input.Touches()[0].position, Vec2(240, 420));
  input.HandleSdlEvent(MouseMotion(130, 210));
  input.BeginFrame();
  EXPECT_TRUE(input.Touches().empty());
}

TEST_F(SdlTranslationTest, OtherButtonsAndMouseEventsMadeFromTouchesAreIgnored) {
  input.HandleSdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 200, SDL_BUTTON_RIGHT));
  // SDL can synthesise mouse events from touches and touches from mouse events. Each carries a
  // special source id, and accepting it would count one physical press twice, once as mouse and
  // once as finger.
  input.HandleSdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 200, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
  input.HandleSdlEvent(Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f, SDL_MOUSE_TOUCHID));
  input.BeginFrame();
  EXPECT_TRUE(input.Touches().empty());
}

TEST_F(SdlTranslationTest, FingersUseNormalisedCoordinatesAndSmallReusedIds) {
  // SDL's own finger ids can be large and arbitrary, so each press is given a small id instead:
  // 9001 becomes 0 and 42 becomes 1.
  input.HandleSdlEvent(Finger(SDL_FINGERDOWN, 9001, 0.5f, 0.25f));
  input.HandleSdlEvent(Finger(SDL_FINGERDOWN, 42, 0.1f, 0.1f));
  input.BeginFrame();
  ASSERT_EQ(input.Touches().size(), 2u);
  EXPECT_EQ(input.Touches()[0].fingerId, 0);
  // Fractions scale straight to the screen size, 0.5 * 1080 = 540 and 0.25 * 1920 = 480, without
  // the window size.
  EXPECT_EQ(input.Touches()[0].position, Vec2(540, 480));
  EXPECT_EQ(input.Touches()[1].fingerId, 1);

  input.HandleSdlEvent(Finger(SDL_FINGERUP, 9001, 0.5f, 0.25f));
  input.HandleSdlEvent(Finger(SDL_FINGERMOTION, 42, 0.2f, 0.1f));
  input.BeginFrame();
  EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Ended);
  EXPECT_EQ(input.Touches()[1].phase, TouchPhase::Moved);
  // 0.2 * 1080 = 216, compared with a tolerance because 0.2 has no exact binary form.
  EXPECT_NEAR(input.Touches()[1].position.x, 216.0f, 1e-3);

  input.HandleSdlEvent(Finger(SDL_FINGERDOWN, 77, 1.0f, 1.0f));  // takes the freed id 0
  input.BeginFrame();
  ASSERT_EQ(input.Touches().size(), 2u);
  // Touches stay in the order they were pressed, not sorted by id, so the older finger 1 now
  // precedes the new finger 0. Code must look up a finger by its id and not by its position in the
  // list.
  EXPECT_EQ(input.Touches()[0].fingerId, 1);
  EXPECT_EQ(input.Touches()[1].fingerId, 0);
  EXPECT_EQ(input.Touches()[1].position, Vec2(1080, 1920));
}

TEST_F(SdlTranslationTest, FocusLossCancelsAHeldMouse) {
  input.HandleSdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 200));
  input.BeginFrame();
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  // A window without focus may never get the button-up, so the held press is cancelled now rather
  // than left down for good.
  input.HandleSdlEvent(focus);
  input.BeginFrame();
  ASSERT_EQ(input.Touches().size(), 1u);
  EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Canceled);
  // The stale button-up is not a new press.
  input.HandleSdlEvent(MouseButton(SDL_MOUSEBUTTONUP, 100, 200));
  input.BeginFrame();
  EXPECT_TRUE(input.Touches().empty());
}
