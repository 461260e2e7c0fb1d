/*
 * Feeds finger positions to a TouchAction frame by frame and checks the swipe type and sideways
 * distance it answers with. Both are measured from a reference x that the component keeps between
 * reads, so it matters when a getter is called as well as where the finger is: a press has to be
 * read in its down frame for that position to become the reference. Down, MoveTo and Up each
 * report one event for finger 0 and run one frame, after which the getters are asked about that
 * frame.
 */
#include <gtest/gtest.h>

#include <vector>

#include "GameplayFixture.h"
#include "game/gameplay/TouchAction.h"

namespace {

class TouchActionTest : public GameplayFixture {
 protected:
  TouchActionTest() {
    // The numbers in these tests are built around this threshold of 20: a move of 20 must not
    // count and one of 21 must.
    Build(R"({"name": "Input", "components": [{"type": "TouchAction", "fields": {"swipeThreshold": 20}}]})");
    action = &Get<TouchAction>("Input");
  }

  // Finger 0 down at x, then one frame.
  void Down(float x) {
    touch.FingerDown(0, {x, 900});
    Frame();
  }
  void MoveTo(float x) {
    touch.FingerMove(0, {x, 900});
    Frame();
  }
  void Up(float x) {
    touch.FingerUp(0, {x, 900});
    Frame();
  }

  TouchAction* action = nullptr;
};

}  // namespace

TEST_F(TouchActionTest, SlowDragAddsUpUntilItPassesTheThreshold) {
  Down(100);
  // Reading the type in the down frame makes 100 the reference for the moves that follow.
  EXPECT_EQ(action->GetSwipeType(), SwipeType::None);
  std::vector<SwipeType> seen;
  for (float x : {108.0f, 116.0f, 124.0f, 132.0f}) {
    MoveTo(x);
    seen.push_back(action->GetSwipeType());
  }
  // 8, 16, 24 (> 20): Right; the reference then moves to 124, so 132 is only 8 past it.
  EXPECT_EQ(seen,
            (std::vector<SwipeType>{SwipeType::None, SwipeType::None, SwipeType::Right, SwipeType::None}));
}

TEST_F(TouchActionTest, OneFrameMovesAreClassifiedByDirectionAndThreshold) {
  struct Case {
    float to;
    SwipeType expected;
  };
  const Case cases[] = {
      {470, SwipeType::Left},   // 30 left
      {530, SwipeType::Right},  // 30 right
      {520, SwipeType::None},   // exactly the threshold does not count
      {480, SwipeType::None},  {521, SwipeType::Right}, {479, SwipeType::Left},
  };
  for (const Case& c : cases) {
    Down(500);
    // This read makes 500 the reference. Without it a move to 470 would be measured from the reset
    // reference 0 and come out as Right instead of Left.
    ASSERT_EQ(action->GetSwipeType(), SwipeType::None);
    MoveTo(c.to);
    EXPECT_EQ(action->GetSwipeType(), c.expected) << "to " << c.to;
    Up(c.to);
    EXPECT_EQ(action->GetSwipeType(), SwipeType::None);
    Frame();
  }
}

TEST_F(TouchActionTest, TheThresholdIsForA1080PixelWideScreenAndScalesWithIt) {
  touch.SetScreenSize(540, 960);  // a half-size window: 20 authored pixels are 10 here
  Down(500);
  MoveTo(511);
  EXPECT_EQ(action->GetSwipeType(), SwipeType::Right);
  Up(511);
  Frame();
  Down(500);
  MoveTo(510);
  EXPECT_EQ(action->GetSwipeType(), SwipeType::None) << "exactly the scaled threshold does not count";
}

TEST_F(TouchActionTest, StillFingerAndNoFingerChangeNothing) {
  EXPECT_EQ(action->GetSwipeType(), SwipeType::None);
  EXPECT_EQ(action->GetSwipeDistance(), 0.0f);
  Down(300);
  EXPECT_EQ(action->GetSwipeDistance(), 0.0f);
  for (int i = 0; i < 3; ++i) {
    Frame();  // stationary
    EXPECT_EQ(action->GetSwipeDistance(), 0.0f);
    EXPECT_EQ(action->GetSwipeType(), SwipeType::None);
  }
  MoveTo(290);  // measured from the down position, not from some later still frame
  EXPECT_EQ(action->GetSwipeDistance(), 10.0f);
}

TEST_F(TouchActionTest, DistanceIsTheSidewaysMoveSinceTheLastMovingFrame) {
  Down(400);
  EXPECT_EQ(action->GetSwipeDistance(), 0.0f);
  std::vector<float> distances;
  for (float x : {405.0f, 410.0f, 415.0f}) {
    MoveTo(x);
    distances.push_back(action->GetSwipeDistance());
  }
  EXPECT_EQ(distances, (std::vector<float>{-5, -5, -5}));  // moving right is negative
  Frame();
  EXPECT_EQ(action->GetSwipeDistance(), 0.0f);
  // The resting frame left the reference at 415, so this gives 415 - 375 = 40.
  MoveTo(375);
  EXPECT_EQ(action->GetSwipeDistance(), 40.0f);
  touch.FingerMove(0, {360, 100});  // only x counts
  Frame();
  EXPECT_EQ(action->GetSwipeDistance(), 15.0f);
}

TEST_F(TouchActionTest, FirstDistanceOfTheRunIsMeasuredFromWhereTheSwipeWasRecognised) {
  Down(100);
  ASSERT_EQ(action->GetSwipeType(), SwipeType::None);
  MoveTo(112);
  ASSERT_EQ(action->GetSwipeType(), SwipeType::None);
  // 125 - 100 = 25 passes the threshold and moves the reference to 125. The earlier 12 was too
  // little, so the reference had stayed at 100.
  MoveTo(125);
  ASSERT_EQ(action->GetSwipeType(), SwipeType::Right);
  MoveTo(130);
  EXPECT_EQ(action->GetSwipeDistance(), -5.0f);  // from 125, not from 100 or 112
}

TEST_F(TouchActionTest, LiftingResetsTheReferenceAndTheNextPressStartsFromItsOwnDown) {
  Down(500);
  ASSERT_EQ(action->GetSwipeType(), SwipeType::None);
  MoveTo(510);
  ASSERT_EQ(action->GetSwipeType(), SwipeType::None);
  Up(510);
  EXPECT_EQ(action->GetSwipeDistance(), 0.0f);
  Frame();

  Down(800);
  EXPECT_EQ(action->GetSwipeDistance(), 0.0f);
  // 800 - 790 = 10; the place where the previous press ended, 510, plays no part.
  MoveTo(790);
  EXPECT_EQ(action->GetSwipeDistance(), 10.0f);
  Up(790);
  EXPECT_EQ(action->GetSwipeType(), SwipeType::None);

  // A press whose down frame went unread is measured from the reset reference (0, 0).
  touch.FingerDown(0, {10, 900});
  Frame();
  // From 0 the move is 30 and counts as Right. From the down position 10 it would be exactly 20,
  // which does not count.
  MoveTo(30);
  EXPECT_EQ(action->GetSwipeType(), SwipeType::Right);
}

TEST_F(TouchActionTest, OnlyFingerZeroSteers) {
  Down(500);
  touch.FingerDown(1, {200, 900});
  Frame();
  // Finger 1 travels 100 px to the left, five times the threshold, while finger 0 rests at 500.
  touch.FingerMove(1, {100, 900});
  Frame();
  EXPECT_EQ(action->GetSwipeType(), SwipeType::None);
  EXPECT_EQ(action->GetSwipeDistance(), 0.0f);
}
