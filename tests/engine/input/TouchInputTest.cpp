/*
 * Checks how finger events become per-frame touches, and how those reach game code. Events are
 * queued with the Finger calls and turned into touches by BeginFrame, which gives each finger one
 * phase per frame. The first tests drive a TouchInput by hand and compare text descriptions of its
 * touches; the last ones attach it to the runtime and check when listeners and component updates
 * run within a frame. The static Input functions read whichever instance is current.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/CoreFixture.h"
#include "engine/input/Input.h"
#include "engine/input/TouchInput.h"

using engine::Input;
using engine::Touch;
using engine::TouchInput;
using engine::TouchPhase;
using engine::Vec2;

namespace {

// "id:phase@x,y" for each touch of the frame, so a test reads like the timeline it checks.
std::string Describe(const std::vector<Touch>& touches) {
  std::string text;
  for (const Touch& touch : touches) {
    // The separator goes in only between touches, so a frame without touches gives an empty string
    // that tests can compare with "".
    if (!text.empty()) text += " ";
    text += std::to_string(touch.fingerId) + ":" + engine::TouchPhaseName(touch.phase) + "@" +
            std::to_string(static_cast<int>(touch.position.x)) + "," +
            std::to_string(static_cast<int>(touch.position.y));
  }
  return text;
}

// Begins one frame of the input alone. In the tests derived from CoreFixture, the fixture's own
// Frame() hides this function and runs a whole runtime frame instead.
std::string Frame(TouchInput& input) {
  input.BeginFrame();
  return Describe(input.Touches());
}

}  // namespace

TEST(TouchInputTest, PhasesFollowOneFingerOverFrames) {
  TouchInput input;
  input.FingerDown(0, {100, 200});
  EXPECT_EQ(Frame(input), "0:began@100,200");
  EXPECT_EQ(input.Touches()[0].deltaPosition, Vec2(0, 0));
  EXPECT_EQ(Frame(input), "0:stationary@100,200");
  input.FingerMove(0, {130, 190});
  input.FingerMove(0, {150, 180});
  EXPECT_EQ(Frame(input), "0:moved@150,180");
  // From (100, 200) through (130, 190) to (150, 180): 30 + 20 = 50 in x and -10 - 10 = -20 in y.
  // Reporting only the last move would give (20, -10).
  EXPECT_EQ(input.Touches()[0].deltaPosition, Vec2(50, -20));  // summed over the frame's moves
  input.FingerMove(0, {150, 180});
  EXPECT_EQ(Frame(input), "0:stationary@150,180");  // a move to the same place is no movement
  input.FingerUp(0, {160, 180});
  EXPECT_EQ(Frame(input), "0:ended@160,180");
  // A lift at a new place still reports the distance since the previous frame, 160 - 150 = 10.
  EXPECT_EQ(input.Touches()[0].deltaPosition, Vec2(10, 0));
  // An ended touch is listed for exactly one frame and then dropped.
  EXPECT_EQ(Frame(input), "");
}

TEST(TouchInputTest, PressesShorterThanAFrameStillShowEveryPhase) {
  struct Case {
    const char* name;
    void (*feed)(TouchInput&);
    std::vector<std::string> frames;
  };
  // A finger shows one phase per frame, so events that arrive too fast are held for later frames
  // instead of being lost. In "down, move, up" the move merges into the first frame, which
  // therefore begins at 20 rather than 10, and the lift waits for the second. Two quick presses of
  // one finger need four frames. The holding back is per finger: finger 1 begins at once while
  // finger 0 still has its lift waiting.
  const Case cases[] = {
      {"down and up",
       [](TouchInput& in) {
         in.FingerDown(0, {10, 10});
         in.FingerUp(0, {10, 10});
       },
       {"0:began@10,10", "0:ended@10,10", ""}},
      {"down, move, up",
       [](TouchInput& in) {
         in.FingerDown(0, {10, 10});
         in.FingerMove(0, {20, 10});
         in.FingerUp(0, {30, 10});
       },
       {"0:began@20,10", "0:ended@30,10", ""}},
      {"two presses of one finger",
       [](TouchInput& in) {
         in.FingerDown(0, {10, 10});
         in.FingerUp(0, {10, 10});
         in.FingerDown(0, {50, 50});
         in.FingerUp(0, {50, 50});
       },
       {"0:began@10,10", "0:ended@10,10", "0:began@50,50", "0:ended@50,50", ""}},
      {"a second finger is not held back by the first",
       [](TouchInput& in) {
         in.FingerDown(0, {10, 10});
         in.FingerUp(0, {10, 10});
         in.FingerDown(1, {90, 90});
       },
       {"0:began@10,10 1:began@90,90", "0:ended@10,10 1:stationary@90,90", "1:stationary@90,90"}},
      {"cancel right after down",
       [](TouchInput& in) {
         in.FingerDown(2, {5, 5});
         in.CancelAll();
       },
       {"2:began@5,5", "2:canceled@5,5", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TouchInput input;
    c.feed(input);
    // One frame is run per expected string. A final "" shows that no held event is left over.
    for (const std::string& expected : c.frames) EXPECT_EQ(Frame(input), expected);
  }
}

TEST(TouchInputTest, CancelAllEndsEveryFingerWhereItIs) {
  TouchInput input;
  input.FingerDown(0, {10, 10});
  input.FingerDown(1, {20, 20});
  Frame(input);
  // Not yet seen by any frame when the cancel comes, so this move must be folded into it: finger 1
  // is cancelled at x 25, not 20.
  input.FingerMove(1, {25, 20});
  input.CancelAll();
  EXPECT_EQ(Frame(input), "0:canceled@10,10 1:canceled@25,20");
  EXPECT_EQ(Frame(input), "");
}

TEST(TouchInputTest, EventsForFingersThatAreNotDownAreIgnored) {
  TouchInput input;
  // None of these ids has been pressed, and a move or lift must not create a touch by itself.
  input.FingerMove(3, {1, 1});
  input.FingerUp(4, {1, 1});
  input.FingerCancel(5);
  EXPECT_EQ(Frame(input), "");
}

TEST(TouchInputTest, StaticAccessReadsTheLatestLiveInstance) {
  // With no instance alive the static functions must still answer: no touches, and a placeholder
  // touch with finger id -1. This relies on earlier tests having destroyed their inputs.
  EXPECT_EQ(TouchInput::Current(), nullptr);
  EXPECT_EQ(Input::TouchCount(), 0u);
  EXPECT_EQ(Input::GetTouch(0).fingerId, -1);
  {
    TouchInput input;
    input.SetScreenSize(720, 1280);
    input.FingerDown(7, {1, 2});
    input.BeginFrame();
    // Constructing the input is enough to make it current; nothing registers it explicitly.
    ASSERT_EQ(TouchInput::Current(), &input);
    ASSERT_EQ(Input::TouchCount(), 1u);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Canceled);  // out of range is harmless
    EXPECT_EQ(Input::ScreenSize(), Vec2(720, 1280));
  }
  // The destructor clears the static pointer, which would otherwise dangle once the block ends.
  EXPECT_EQ(TouchInput::Current(), nullptr);
}

namespace {

// Records what the touch list held when its Update ran.
class TouchReader : public engine::Component {
 public:
  // Keeps a pointer to the caller's vector, which must stay alive for as long as frames update
  // this component.
  explicit TouchReader(std::vector<std::string>& log) : m_log(&log) {}
  void Update() override { m_log->push_back("Update " + std::to_string(Input::TouchCount())); }

 private:
  std::vector<std::string>* m_log;
};

class TouchInputFrameTest : public CoreFixture {
 protected:
  TouchInputFrameTest() { runtime.SetInput(&input); }
  // The runtime must let go of the input first, because this class's members are destroyed before
  // the base fixture's.
  ~TouchInputFrameTest() override { runtime.SetInput(nullptr); }
  TouchInput input;
};

}  // namespace

TEST_F(TouchInputFrameTest, ListenersRunInStepTwoBeforeAnyHookWithTheFramesTouches) {
  std::vector<std::string> order;
  Make("Reader").AddComponent<TouchReader>(order);
  input.AddFrameStartListener([&] { order.push_back("start " + std::to_string(Input::TouchCount())); });
  input.AddFrameListener([&] { order.push_back("input " + std::to_string(Input::TouchCount())); });
  input.FingerDown(0, {1, 1});
  Frame();
  // The start listener runs before the queued press is turned into a touch and so sees 0. The
  // frame listener and then Update run after that and both see 1.
  EXPECT_EQ(order, (std::vector<std::string>{"start 0", "input 1", "Update 1"}));
}

TEST_F(TouchInputFrameTest, FrameStartListenersCanFeedTheSameFrame) {
  int frames = 0;
  input.AddFrameStartListener([&] {
    // Pressing only in the second frame separates the two outcomes: were the event taken up a
    // frame late, the count after that frame would still be 0.
    if (++frames == 2) input.FingerDown(0, {5, 6});
  });
  Frame();
  EXPECT_EQ(Input::TouchCount(), 0u);
  Frame();
  ASSERT_EQ(Input::TouchCount(), 1u);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
}

TEST_F(TouchInputFrameTest, RemovedListenersStopRunning) {
  int calls = 0;
  const engine::ListenerId id = input.AddFrameListener([&] { ++calls; });
  Frame();
  // The id returned on adding is the only way to name the listener again, and true confirms that
  // it was found.
  EXPECT_TRUE(input.RemoveFrameListener(id));
  Frame();
  EXPECT_EQ(calls, 1);
}
