/*
 * Runs one set of counting tests against both power texts, the UI one and the world-space one, and
 * tests the number formatting and parsing they rely on. ScreenText and WorldSpaceText tell the
 * typed fixture which scene object to build and how to read or write its text. The fixture loads
 * that object into a runtime, and the tests start counts and compare the text frame by frame.
 * Counts advance in steps of 0.01 s, at most one per frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/render/RenderRegistration.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneAssets.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/UiRegistration.h"
#include "game/effects/PowerText.h"
#include "game/effects/PowerTextComponents.h"
#include "game/effects/PowerTextFor3d.h"

namespace {

// The screen-space power text: a UI text with PowerText on the same object.
struct ScreenText {
  using Component = PowerText;
  // The reference names the object itself, so the component is wired to the text beside it through
  // scene loading, as in an authored scene.
  static constexpr const char* kObject = R"({"name": "Power", "components": [
      {"type": "Text", "fields": {"text": "0"}},
      {"type": "PowerText", "fields": {"powerText": {"ref": "Power", "component": "Text"}}}]})";
  static std::string Shown(engine::SceneObject& object) { return object.GetComponent<engine::Text>()->text; }
  static void Write(engine::SceneObject& object, std::string text) {
    object.GetComponent<engine::Text>()->text = std::move(text);
  }
};

// The world-space power text over the running squad.
struct WorldSpaceText {
  using Component = PowerTextFor3d;
  static constexpr const char* kObject = R"({"name": "Power", "components": [
      {"type": "WorldText", "fields": {"text": "0"}},
      {"type": "PowerTextFor3d", "fields": {"powerText": {"ref": "Power", "component": "WorldText"}}}]})";
  static std::string Shown(engine::SceneObject& object) {
    return object.GetComponent<engine::WorldText>()->Text();
  }
  static void Write(engine::SceneObject& object, std::string text) {
    object.GetComponent<engine::WorldText>()->SetText(std::move(text));
  }
};

// Kind supplies the component type, the scene text and the text access, which keeps the tests free
// of any difference between the two variants.
template <class Kind>
class PowerTextTest : public ::testing::Test {
 protected:
  PowerTextTest() {
    engine::RegisterUiComponents(registry);
    engine::RegisterRenderComponents(registry);
    RegisterPowerTextComponents(registry);
    // The component types have to be registered and the registry set before the scene text is
    // built, since the text names them as strings.
    engine::SceneAssets::SetRegistry(registry);
    runtime.RegisterScene("Main", [](engine::Scene&) { return true; });
    runtime.LoadSceneNow("Main");
    // Recording starts just before the build, so an unknown type or broken reference fails the
    // test here and not later as a null pointer.
    engine::LogRecorder errors;
    const std::string text =
        std::string(R"({"format": "squadsurge-scene", "version": 1, "objects": [)") + Kind::kObject + "]}";
    EXPECT_TRUE(engine::BuildSceneFromText(text, "Power.scene"));
    EXPECT_EQ(errors.Texts(engine::LogLevel::Error), std::vector<std::string>{});
    // Borrowed from the scene, which owns the object; both pointers are dead after Shutdown().
    object = runtime.ActiveScene()->RootObjects().front().get();
    power = object->GetComponent<typename Kind::Component>();
  }
  ~PowerTextTest() override {
    runtime.Shutdown();
    engine::SceneAssets::Reset();
  }

  std::string Shown() { return Kind::Shown(*object); }
  // The text after each of `frames` frames at 60 frames per second.
  std::vector<std::string> ShownOverFrames(int frames) {
    // The text is read after each frame, so index 0 is the state after the first frame, not the
    // starting value.
    std::vector<std::string> shown;
    for (int i = 0; i < frames; ++i) {
      runtime.RunFrame(1.0 / 60.0);
      shown.push_back(Shown());
    }
    return shown;
  }

  engine::ComponentRegistry registry;
  engine::Runtime runtime;
  engine::SceneObject* object = nullptr;
  typename Kind::Component* power = nullptr;
};

using Kinds = ::testing::Types<ScreenText, WorldSpaceText>;
TYPED_TEST_SUITE(PowerTextTest, Kinds);

using Strings = std::vector<std::string>;

}  // namespace

TYPED_TEST(PowerTextTest, CountsUpInSinglePrecisionSteps) {
  this->power->ChangePowerText(48, 0);
  engine::TaskHandle task = this->power->StartTask(this->power->_ChangePowerText(60, 0.05f));
  EXPECT_EQ(this->Shown(), "48");  // the first step is written at once
  // Five additions of 0.01f stay below 0.05f: six intermediate values, then the target.
  EXPECT_EQ(this->ShownOverFrames(5), (Strings{"50", "53", "55", "58", "60"}));
  // The fifth frame already shows the target but is still an intermediate value; the task ends on
  // the sixth, when it writes the target itself.
  EXPECT_TRUE(task.IsRunning());
  EXPECT_EQ(this->ShownOverFrames(1), (Strings{"60"}));
  EXPECT_TRUE(task.IsDone());
}

TYPED_TEST(PowerTextTest, CountsDownTheSameWay) {
  this->power->ChangePowerText(60, 0);
  this->power->ChangePowerText(48, 0.05f);
  EXPECT_EQ(this->Shown(), "60");
  // From 60 down by 2.4 a step: 57.6, 55.2, 52.8, 50.4, 48. The last two frames show that nothing
  // moves after the end.
  EXPECT_EQ(this->ShownOverFrames(7), (Strings{"58", "55", "53", "50", "48", "48", "48"}));
}

TYPED_TEST(PowerTextTest, StepsAreCountedNotTimed) {
  this->power->ChangePowerText(0, 0);
  engine::TaskHandle task = this->power->StartTask(this->power->_ChangePowerText(100, 0.1f));
  this->ShownOverFrames(10);  // eleven intermediate values, one per frame, however long a frame is
  EXPECT_TRUE(task.IsRunning());
  EXPECT_EQ(this->Shown(), "100");  // 0.0999999 of 0.1
  this->ShownOverFrames(1);
  EXPECT_TRUE(task.IsDone());

  this->power->ChangePowerText(0, 0);
  task = this->power->StartTask(this->power->_ChangePowerText(100, 0.1f));
  // The third frame reaches 0.012 s and takes one step, to 10. The next wait starts from there,
  // and two more frames give it only 0.008 s.
  for (int i = 0; i < 5; ++i)
    this->runtime.RunFrame(0.004);  // shorter frames than a step: 0.01 s still waited
  EXPECT_EQ(this->Shown(), "10");
}

TYPED_TEST(PowerTextTest, ZeroPlayTimeShowsAtOnceWithoutATask) {
  TypeParam::Write(*this->object, "7");
  // Showing the value on an inactive object with an empty log proves that a zero play time starts
  // no task.
  this->object->SetActive(false);  // a frame task could not start here
  engine::LogRecorder log;
  this->power->ChangePowerText(36, 0);
  EXPECT_EQ(this->Shown(), "36");
  EXPECT_EQ(log.Count(), 0u);
}

TYPED_TEST(PowerTextTest, NewerCountUpStartsFromTheValueShownAndTheLastToFinishWins) {
  this->power->ChangePowerText(10, 0);
  this->power->ChangePowerText(20, 0.1f);
  this->ShownOverFrames(4);
  // Four of ten steps from 10 to 20.
  EXPECT_EQ(this->Shown(), "14");
  this->power->ChangePowerText(30, 0.1f);  // a member joins mid-count: 14 -> 30
  EXPECT_EQ(this->Shown(), "14");
  // Both write in turn each frame, the older first; the newer one finishes last.
  const Strings shown = this->ShownOverFrames(11);
  EXPECT_EQ(shown.front(), "16");  // 14 + 0.1 x 16, not 10 + 0.1 x 20
  EXPECT_EQ(shown[9], "30");       // 0.0999999 of the way
  EXPECT_EQ(shown[10], "30");
  // The older count also writes lower values in each frame; the shown text never falling back
  // proves that the newer write comes last.
  for (std::size_t i = 1; i < shown.size(); ++i) EXPECT_LE(std::stoi(shown[i - 1]), std::stoi(shown[i]));
  EXPECT_EQ(this->ShownOverFrames(3), (Strings{"30", "30", "30"}));
}

TYPED_TEST(PowerTextTest, OnOffSwitchTheObjectAndOffEndsACountUpWhereItIs) {
  this->power->Off();
  EXPECT_FALSE(this->object->ActiveSelf());
  this->power->On();
  EXPECT_TRUE(this->object->ActiveSelf());

  this->power->ChangePowerText(0, 0);
  this->power->ChangePowerText(100, 0.1f);
  // Three steps of 10 bring the text to 30, the value expected to survive the switch-off.
  this->ShownOverFrames(3);
  this->power->Off();
  this->ShownOverFrames(3);
  this->power->On();
  // Twenty frames would be ample for the remaining steps if the count had resumed.
  EXPECT_EQ(this->ShownOverFrames(20).back(), "30");  // ended, not resumed

  this->power->Off();
  engine::LogRecorder log;
  this->power->ChangePowerText(50, 0.1f);  // refused on an inactive object
  EXPECT_EQ(log.Texts(engine::LogLevel::Error).size(), 1u);
  this->power->On();
  // The refused count must not start later either, once the object is active again.
  EXPECT_EQ(this->ShownOverFrames(15).back(), "30");
}

TYPED_TEST(PowerTextTest, TextThatIsNoNumberCountsFromZeroWithAWarning) {
  TypeParam::Write(*this->object, "x12");
  engine::LogRecorder log;
  this->power->ChangePowerText(12, 0.05f);
  EXPECT_EQ(this->Shown(), "0");
  // The warning quotes the unreadable text, which lets a maintainer find the faulty object.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "x12"));
  EXPECT_EQ(this->ShownOverFrames(6).back(), "12");
}

TEST(PowerTextFormatTest, FixedPointRoundsHalvesAwayFromZero) {
  struct Case {
    float value;
    const char* expected;
  };
  // The pairs sit around the rounding edge: 52.5 goes up and 52.49 down, -2.5 goes away from zero
  // to -3, and -0.3 gives "0" without a minus sign.
  for (const Case c : {Case{52.5f, "53"}, Case{52.49f, "52"}, Case{2.4f, "2"}, Case{59.99999f, "60"},
                       Case{-2.5f, "-3"}, Case{-0.3f, "0"}, Case{0.0f, "0"}, Case{1234567.0f, "1234567"}}) {
    EXPECT_EQ(PowerTextFormat::FixedPoint0(c.value), c.expected) << c.value;
  }
}

TEST(PowerTextFormatTest, ReadsWholeDecimalNumbersOnly) {
  EXPECT_EQ(PowerTextFormat::ParseInteger("48"), 48);
  EXPECT_EQ(PowerTextFormat::ParseInteger(" -7 "), -7);
  EXPECT_EQ(PowerTextFormat::ParseInteger("+15"), 15);
  // Covers empty and blank text, trailing letters, a fraction, a double sign and a number too
  // large for 32 bits. An empty optional keeps these apart from a valid "0".
  for (const char* bad : {"", " ", "12a", "1.5", "+-3", "99999999999", "x"}) {
    EXPECT_EQ(PowerTextFormat::ParseInteger(bad), std::nullopt) << bad;
  }
}
