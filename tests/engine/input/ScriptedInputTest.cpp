/*
 * Plays scripted touches, taps, swipes and snapshots through a TouchInput and checks in which
 * frame each takes effect. The fixture couples a ScriptedInput to an input; steps come from JSON
 * or from Add calls, and RunTo begins frames one by one, during which the script feeds its due
 * steps. Tests compare the resulting timeline of finger 0, keyed by frame number, with the
 * expected one. Taps and snapshots also go through callbacks that the test has to set before the
 * frames run.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/input/ScriptedInput.h"
#include "engine/input/TouchInput.h"
#include "engine/platform/Log.h"

using engine::LogLevel;
using engine::LogRecorder;
using engine::ScriptedInput;
using engine::Touch;
using engine::TouchInput;
using engine::TouchPhase;
using engine::Vec2;

namespace {

// Plays frames and keeps what finger 0 did in each, by frame number.
class ScriptedInputTest : public ::testing::Test {
 protected:
  ScriptedInputTest() : script(input) {}

  // Runs frames up to `last` and returns "phase@x,y" of each frame that had finger 0.
  std::map<std::uint64_t, std::string> RunTo(std::uint64_t last) {
    // Frames without finger 0 get no entry, so comparing whole maps also proves that nothing
    // happened in the frames between and after.
    std::map<std::uint64_t, std::string> seen;
    // Continues from the input's current frame rather than from zero: RunTo(5) followed by
    // RunTo(8) plays only frames 6, 7 and 8 the second time.
    while (input.FrameCount() < last) {
      input.BeginFrame();
      for (const Touch& touch : input.Touches()) {
        if (touch.fingerId != 0) continue;
        // The casts drop fractions, so expected positions are written as whole pixels.
        seen[input.FrameCount()] = std::string(engine::TouchPhaseName(touch.phase)) + "@" +
                                   std::to_string(static_cast<int>(touch.position.x)) + "," +
                                   std::to_string(static_cast<int>(touch.position.y));
      }
    }
    return seen;
  }

  // Declared before the script, which holds on to it: members are built in this order and
  // destroyed in reverse, so the script can still detach from a live input.
  TouchInput input;
  ScriptedInput script;
};

using Timeline = std::map<std::uint64_t, std::string>;

}  // namespace

TEST_F(ScriptedInputTest, TouchStepsFeedTheirFrameCountingFromOne) {
  ASSERT_TRUE(script.LoadText(R"({"steps": [
      {"frame": 1, "touches": [{"id": 0, "phase": "began", "x": 540, "y": 1500}]},
      {"frame": 3, "touches": [{"id": 0, "phase": "moved", "x": 600, "y": 1500}]},
      {"frame": 4, "touches": [{"id": 0, "phase": "stationary", "x": 600, "y": 1500}]},
      {"frame": 5, "touches": [{"id": 0, "phase": "ended", "x": 610, "y": 1490}]}]})",
                              "steps.json"));
  // Frame 2 has no step, yet the finger stays down and is reported as stationary at its last
  // position. After the lift in frame 5, frames 6 and 7 are empty.
  EXPECT_EQ(RunTo(7), (Timeline{{1, "began@540,1500"},
                                {2, "stationary@540,1500"},
                                {3, "moved@600,1500"},
                                {4, "stationary@600,1500"},
                                {5, "ended@610,1490"}}));
  EXPECT_TRUE(script.IsFinished());
}

TEST_F(ScriptedInputTest, TapGoesDownAtTheResolvedCentreAndUpTheNextFrame) {
  std::vector<std::pair<std::uint64_t, std::string>> lookups;
  script.SetTapResolver([&](const std::string& path) -> std::optional<Vec2> {
    lookups.emplace_back(input.FrameCount(), path);
    return Vec2(300, 400);
  });
  ASSERT_TRUE(script.LoadText(R"({"steps": [{"frame": 30, "tap": "Canvas/Window/OKButton"}]})", "tap.json"));
  EXPECT_EQ(RunTo(33), (Timeline{{30, "began@300,400"}, {31, "ended@300,400"}}));
  // Looked up in the tap's own frame, so the element's position at that moment counts.
  ASSERT_EQ(lookups.size(), 1u);
  EXPECT_EQ(lookups[0].first, 30u);
  EXPECT_EQ(lookups[0].second, "Canvas/Window/OKButton");
}

TEST_F(ScriptedInputTest, TapOnAMissingElementWarnsWithPathAndFrame) {
  LogRecorder log;
  // An empty result stands for an element that cannot be found; the tap is then skipped, with no
  // press and no lift.
  script.SetTapResolver([](const std::string&) { return std::nullopt; });
  ASSERT_TRUE(script.LoadText(R"({"steps": [{"frame": 2, "tap": "Canvas/Nope"}]})", "missing.json"));
  EXPECT_TRUE(RunTo(4).empty());
  // Exactly one warning is allowed, so the skipped tap must not be retried and logged again in
  // frames 3 and 4.
  ASSERT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
  const std::string warning = log.Texts(LogLevel::Warning)[0];
  EXPECT_NE(warning.find("Canvas/Nope"), std::string::npos) << warning;
  EXPECT_NE(warning.find("frame 2"), std::string::npos) << warning;
  EXPECT_NE(warning.find("missing.json"), std::string::npos) << warning;
}

TEST_F(ScriptedInputTest, SwipeMovesEvenlyOverItsFramesThenLifts) {
  ASSERT_TRUE(script.LoadText(
      R"({"steps": [{"frame": 40, "swipe": {"from": [300, 1500], "to": [600, 1200], "frames": 4}}]})",
      "swipe.json"));
  // Four frames hold four positions, the first at "from" and the last at "to", so the path is cut
  // into three equal parts: x gains 300 / 3 = 100 per frame and y loses 100. The lift comes one
  // frame later, in frame 44, at the end point.
  EXPECT_EQ(RunTo(46), (Timeline{{40, "began@300,1500"},
                                 {41, "moved@400,1400"},
                                 {42, "moved@500,1300"},
                                 {43, "moved@600,1200"},
                                 {44, "ended@600,1200"}}));
}

TEST_F(ScriptedInputTest, OneFrameSwipeLiftsAtTheEnd) {
  script.AddSwipe(2, {100, 100}, {200, 100}, 1);
  // With a single frame there is no room for a move, and dividing the path by frames - 1 would
  // divide by zero. The finger goes down at the start and the lift in the next frame carries the
  // end position.
  EXPECT_EQ(RunTo(4), (Timeline{{2, "began@100,100"}, {3, "ended@200,100"}}));
}

TEST_F(ScriptedInputTest, SnapshotStepsCallTheHandlerInTheirFrame) {
  std::vector<std::pair<std::uint64_t, std::string>> snapshots;
  script.SetSnapshotHandler(
      [&](const std::string& name) { snapshots.emplace_back(input.FrameCount(), name); });
  // The steps are listed out of order on purpose: they run by frame number, not by their place in
  // the file.
  ASSERT_TRUE(script.LoadText(
      R"({"steps": [{"frame": 3, "snapshot": "after-consent"}, {"frame": 1, "snapshot": "first"}]})",
      "snap.json"));
  RunTo(4);
  EXPECT_EQ(snapshots,
            (std::vector<std::pair<std::uint64_t, std::string>>{{1, "first"}, {3, "after-consent"}}));
}

TEST_F(ScriptedInputTest, StepsFromCodeForAPastFrameRunInTheNextFrame) {
  script.SetTapResolver([](const std::string&) { return Vec2(10, 20); });
  RunTo(5);
  EXPECT_EQ(script.CurrentFrame(), 5u);
  // Frame 2 has already passed when this is added, so the press lands in frame 6, the next to
  // begin, and the lift in frame 7.
  script.AddTap(2, "Canvas/Button");
  EXPECT_FALSE(script.IsFinished());
  EXPECT_EQ(RunTo(8), (Timeline{{6, "began@10,20"}, {7, "ended@10,20"}}));
  EXPECT_TRUE(script.IsFinished());
  // A late swipe moves as a whole and keeps its timing.
  script.AddSwipe(1, {0, 0}, {20, 0}, 3);
  // Asked for frame 1 but started in frame 9, the swipe still takes three frames and moves 20 / 2
  // = 10 per frame. Shifting only the overdue parts would have squeezed them into one frame.
  EXPECT_EQ(RunTo(13),
            (Timeline{{9, "began@0,0"}, {10, "moved@10,0"}, {11, "moved@20,0"}, {12, "ended@20,0"}}));
}

TEST_F(ScriptedInputTest, LoadsFromAFileAndRejectsBadOnesWhole) {
  const std::string path = ::testing::TempDir() + "scripted_input_test.json";
  {
    // The inner scope closes the stream, which flushes the text to disk before LoadFile reads it.
    std::ofstream file(path);
    file << R"({"steps": [{"frame": 1, "touches": [{"id": 0, "phase": "began", "x": 1, "y": 2}]}]})";
  }
  EXPECT_TRUE(script.LoadFile(path));
  {
    std::ofstream file(path);
    // The first step is valid and would lift finger 0 in frame 2; the second lacks its frame. A
    // loader that added steps as it parsed them would leave that lift behind.
    file
        << R"({"steps": [{"frame": 2, "touches": [{"id": 0, "phase": "ended", "x": 1, "y": 2}]}, {"tap": "x"}]})";
  }
  LogRecorder log;
  // The failed load must also keep the steps of the earlier good file, whose press in frame 1 has
  // not been played yet.
  EXPECT_FALSE(script.LoadFile(path));
  EXPECT_TRUE(log.Contains(LogLevel::Error, path));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "steps[1]"));
  // Nothing of the bad file was added: finger 0 stays down.
  EXPECT_EQ(RunTo(3), (Timeline{{1, "began@1,2"}, {2, "stationary@1,2"}, {3, "stationary@1,2"}}));
  std::remove(path.c_str());
}

TEST_F(ScriptedInputTest, DetachesFromTheInputWhenDestroyed) {
  TouchInput other;
  {
    ScriptedInput temporary(other);
    // Queued for frame 1 but never played, since the script is gone before that frame begins. If
    // the input still held a callback into the script, BeginFrame below would reach a destroyed
    // object.
    temporary.AddTouch(1, 0, TouchPhase::Began, {1, 1});
  }
  other.BeginFrame();
  EXPECT_TRUE(other.Touches().empty());
}
