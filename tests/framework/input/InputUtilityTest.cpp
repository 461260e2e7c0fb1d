/*
 * Feeds finger events into a TouchInput and checks what the static InputUtility queries answer.
 * The queries are not given an input object, so they depend on the TouchInput alive in the test.
 * Finger events take effect with the next BeginFrame, so a test queues them first and then begins
 * a frame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "engine/input/TouchInput.h"
#include "framework/input/InputUtility.h"

using engine::TouchInput;
using engine::Vec2;
using Orvane::InputUtility;
using Orvane::TouchInfo;

TEST(InputUtilityTest, PhasesReduceToTheFourTheGameUses) {
  struct Case {
    const char* name;
    std::function<void(TouchInput&)> before;  // what happened to finger 0 after its down frame
    TouchInfo expected;
  };
  const Case cases[] = {
      {"moved",
       [](TouchInput& in) {
         in.FingerMove(0, {150, 40});
       },
       TouchInfo::Moved},
      {"stationary", [](TouchInput&) {}, TouchInfo::None},
      {"ended",
       [](TouchInput& in) {
         in.FingerUp(0, {150, 40});
       },
       TouchInfo::Ended},
      {"canceled", [](TouchInput& in) { in.FingerCancel(0); }, TouchInfo::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh input per case, so no finger carries over from the case before.
    TouchInput input;
    input.FingerDown(0, {100, 40});
    input.BeginFrame();
    EXPECT_EQ(InputUtility::GetTouchPhase(0), TouchInfo::Began);
    c.before(input);
    input.BeginFrame();
    EXPECT_EQ(InputUtility::GetTouchPhase(0), c.expected);
    EXPECT_TRUE(InputUtility::IsAnyTouchOn());  // the last frame of a press still counts
  }
  // None is not zero, so a zero-initialized TouchInfo does not mean "no touch".
  EXPECT_EQ(static_cast<int>(TouchInfo::None), 99);
}

TEST(InputUtilityTest, PositionIsThePixelPositionOfTheGivenTouch) {
  TouchInput input;
  input.FingerDown(0, {100, 40});
  input.FingerDown(1, {700, 1500});
  input.BeginFrame();
  EXPECT_EQ(InputUtility::GetTouchPos(0), Vec2(100, 40));
  EXPECT_EQ(InputUtility::GetTouchPos(1), Vec2(700, 1500));
  input.FingerMove(1, {650, 1500});
  input.BeginFrame();
  EXPECT_EQ(InputUtility::GetTouchPhase(0), TouchInfo::None);
  EXPECT_EQ(InputUtility::GetTouchPhase(1), TouchInfo::Moved);
  EXPECT_EQ(InputUtility::GetTouchPos(1), Vec2(650, 1500));
}

TEST(InputUtilityTest, NoFingerOrNoTouchScreenAnswersNothing) {
  // (0, 0) is also a possible touch position, so the position alone does not tell whether a finger
  // is down.
  const auto expectNothing = [] {
    EXPECT_EQ(InputUtility::GetTouchPhase(0), TouchInfo::None);
    EXPECT_EQ(InputUtility::GetTouchPos(0), Vec2(0, 0));
    EXPECT_FALSE(InputUtility::IsAnyTouchOn());
  };
  expectNothing();  // no touch input alive at all
  TouchInput input;
  input.BeginFrame();
  expectNothing();
  input.FingerDown(0, {300, 300});
  input.BeginFrame();
  input.FingerUp(0, {300, 300});
  input.BeginFrame();
  // The frame before this one reports the release as Ended; a second frame is needed to drop the
  // finger.
  input.BeginFrame();
  expectNothing();
  EXPECT_EQ(InputUtility::GetTouchPhase(-1), TouchInfo::None);
}
