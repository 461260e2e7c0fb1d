/*
 * Checks how JSON input scripts are turned into a list of steps and how bad ones are refused.
 * Parse takes the text and a file name that is used in messages, while LoadFile reads the text
 * from disk first; both return an empty result and fill the error string on failure. The tests
 * cover one script with the four step kinds, a table of malformed scripts with the message each
 * must give, paths that cannot be read, and brackets inside strings.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/input/InputScript.h"
#include "support/SpecialFiles.h"
#include "support/TempFolder.h"

using engine::InputScript;
using engine::InputStep;

TEST(InputScriptTest, ParsesEveryStepKind) {
  std::string error;
  // The "comment" keys, one on the script and one on a step, must be accepted without adding a
  // step or counting as a second action.
  const auto script = InputScript::Parse(R"({"comment": "consent flow", "steps": [
      {"frame": 12, "touches": [{"id": 1, "phase": "began", "x": 540, "y": 1500.5}]},
      {"frame": 30, "tap": "Canvas/Window/OKButton", "comment": "accept"},
      {"frame": 40, "swipe": {"from": [300, 1500], "to": [700, 1500], "frames": 10}},
      {"frame": 90, "snapshot": "after-consent"}]})",
                                         "all.json", error);
  ASSERT_TRUE(script) << error;
  // A fatal check, because the lines below index the steps and would read past the end of a
  // shorter list.
  ASSERT_EQ(script->Steps().size(), 4u);
  const auto& steps = script->Steps();
  EXPECT_EQ(steps[0].kind, InputStep::Kind::Touches);
  EXPECT_EQ(steps[0].frame, 12u);
  ASSERT_EQ(steps[0].touches.size(), 1u);
  EXPECT_EQ(steps[0].touches[0].fingerId, 1);
  // The half pixel in y must survive parsing, so positions are not rounded to whole numbers.
  EXPECT_EQ(steps[0].touches[0].position, engine::Vec2(540, 1500.5f));
  EXPECT_EQ(steps[1].kind, InputStep::Kind::Tap);
  EXPECT_EQ(steps[1].name, "Canvas/Window/OKButton");
  EXPECT_EQ(steps[2].kind, InputStep::Kind::Swipe);
  EXPECT_EQ(steps[2].to, engine::Vec2(700, 1500));
  EXPECT_EQ(steps[2].frames, 10);
  EXPECT_EQ(steps[3].kind, InputStep::Kind::Snapshot);
  // The index is the step's zero-based place in the "steps" array, the same numbering that error
  // messages use in steps[3].
  EXPECT_EQ(steps[3].index, 3u);
}

TEST(InputScriptTest, BadScriptsGiveAnErrorNamingTheFileAndStep) {
  struct Case {
    // Owned strings rather than literals, because the last two cases are assembled at run time.
    std::string text;
    std::string fragment;  // besides the file name
  };
  // Messages give the path to the fault, from the step down to the touch or swipe inside it, with
  // zero-based positions. In the case expecting steps[1], the first step is valid, so the index
  // has to come from the failing step. Frames must be whole numbers from 1 up to a limit, which
  // 99999999999 exceeds. The last two cases hit limits on the text itself: 1000 nested arrays, and
  // a comment of kMaxBytes characters that the JSON around it pushes over the size limit.
  const Case cases[] = {
      {"not json", "not valid JSON"},
      {"[1, 2]", "must be an object"},
      {"{}", "\"steps\" is missing"},
      {R"({"steps": {}})", "\"steps\" must be an array"},
      {R"({"steps": [], "speed": 2})", "unknown key \"speed\""},
      {R"({"steps": [], "comment": 3})", "\"comment\" must be a string"},
      {R"({"steps": [3]})", "steps[0]: a step must be an object"},
      {R"({"steps": [{"tap": "A"}]})", "steps[0]: \"frame\" is missing"},
      {R"({"steps": [{"frame": 1, "tap": "A"}, {"frame": 0, "tap": "A"}]})",
       "steps[1]: \"frame\" must be 1 or more"},
      {R"({"steps": [{"frame": -4, "tap": "A"}]})", "steps[0]: \"frame\" must be 1 or more"},
      {R"({"steps": [{"frame": 1.5, "tap": "A"}]})", "steps[0]: \"frame\" must be a whole number"},
      {R"({"steps": [{"frame": 99999999999, "tap": "A"}]})", "steps[0]: \"frame\" must be at most"},
      {R"({"steps": [{"frame": 1}]})", "steps[0]: the step has no action"},
      {R"({"steps": [{"frame": 1, "tapp": "A"}]})", "steps[0]: unknown key \"tapp\""},
      {R"({"steps": [{"frame": 1, "tap": "A", "snapshot": "s"}]})", "steps[0]: a step holds exactly one"},
      {R"({"steps": [{"frame": 1, "tap": ""}]})", "steps[0]: \"tap\" must be a non-empty string"},
      {R"({"steps": [{"frame": 1, "snapshot": 5}]})", "steps[0]: \"snapshot\" must be a non-empty string"},
      {R"({"steps": [{"frame": 1, "touches": []}]})", "steps[0]: \"touches\" must be a non-empty array"},
      {R"({"steps": [{"frame": 1, "touches": [{"id": 0, "phase": "pressed", "x": 1, "y": 1}]}]})",
       "steps[0]: touches[0]: \"phase\" must be one of"},
      {R"({"steps": [{"frame": 1, "touches": [{"id": 0, "phase": "began", "x": 1}]}]})",
       "steps[0]: touches[0]: \"x\" and \"y\" are required"},
      {R"({"steps": [{"frame": 1, "touches": [{"id": 0, "phase": "began", "x": "1", "y": 1}]}]})",
       "steps[0]: touches[0]: \"x\" must be a number"},
      {R"({"steps": [{"frame": 1, "touches": [{"id": -1, "phase": "began", "x": 1, "y": 1}]}]})",
       "steps[0]: touches[0]: \"id\" must be a whole number"},
      {R"({"steps": [{"frame": 1, "touches": [{"phase": "began", "x": 1, "y": 1, "z": 0}]}]})",
       "steps[0]: touches[0]: unknown key \"z\""},
      {R"({"steps": [{"frame": 1, "swipe": {"from": [1, 1], "to": [2, 2]}}]})", "steps[0]: \"swipe\" needs"},
      {R"({"steps": [{"frame": 1, "swipe": {"from": [1, 1], "to": [2, 2], "frames": 0}}]})",
       "steps[0]: swipe: \"frames\" must be a whole number from 1"},
      {R"({"steps": [{"frame": 1, "swipe": {"from": [1], "to": [2, 2], "frames": 3}}]})",
       "steps[0]: swipe: \"from\" must be [x, y]"},
      {R"({"steps": [{"frame": 1, "swipe": {"from": [1, 1], "to": [2, 2], "frames": 3, "speed": 1}}]})",
       "steps[0]: swipe: unknown key \"speed\""},
      {std::string(1000, '[') + std::string(1000, ']'), "nested deeper than"},
      {R"({"steps": [], "comment": ")" + std::string(InputScript::kMaxBytes, 'x') + "\"}", "larger than"},
  };
  for (const Case& c : cases) {
    // Cut to 120 characters because the oversized case would otherwise print more than kMaxBytes
    // of text on a failure.
    SCOPED_TRACE(c.text.substr(0, 120));
    std::string error;
    EXPECT_FALSE(InputScript::Parse(c.text, "bad.json", error));
    // Both parts are searched for separately, so the wording between the file name and the
    // fragment may change without breaking the test.
    EXPECT_NE(error.find("input script 'bad.json'"), std::string::npos) << error;
    EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
  }
}

TEST(InputScriptTest, UnreadableFileIsAnErrorNamingIt) {
  testsupport::TempFolder dir;
  // Opening a FIFO for reading normally blocks until a writer appears, and this one has none. A
  // loader that simply opened the path would hang instead of reporting an error.
  const std::filesystem::path fifo = testsupport::MakeFifo(dir.Path() / "script.fifo");
  // Three kinds of unreadable path: one that does not exist, one that is not a regular file, and a
  // directory, which some systems let a program open but not read.
  for (const std::string path :
       {std::string("/nonexistent/dir/script.json"), fifo.string(), dir.Path().string()}) {
    SCOPED_TRACE(path);
    std::string error;
    // The outer check is that the load returns without waiting on the FIFO, the inner one that it
    // fails. The same guard wraps the other two paths, where the FIFO plays no part.
    EXPECT_TRUE(
        testsupport::EndsWithoutWaitingOn(fifo, [&] { EXPECT_FALSE(InputScript::LoadFile(path, error)); }));
    EXPECT_NE(error.find("input script '" + path + "': cannot be read"), std::string::npos) << error;
  }
}

TEST(InputScriptTest, BracketsInsideStringsDoNotCountAsNesting) {
  std::string error;
  // A nesting count that ignored quotes would see 100 levels that never close and could refuse a
  // valid script.
  const std::string name(100, '[');
  const auto script =
      InputScript::Parse(R"({"steps": [{"frame": 1, "snapshot": ")" + name + "\"}]}", "s.json", error);
  ASSERT_TRUE(script) << error;
  // The name must also come through unchanged, with its 100 brackets intact.
  EXPECT_EQ(script->Steps()[0].name, name);
}
