#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <deque>

#include "FreshProcess.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/ControllerRumble.h"
#include "framework/sound/PhoneVibrate.h"

namespace {

using engine::ControllerRumble;
using Orvane::PhoneVibrate;

// What a virtual controller's motors were told.
struct Motors {
  int requests = 0;
  Uint16 low = 0;
  Uint16 high = 0;
};

int RecordRumble(void* userdata, Uint16 low, Uint16 high) {
  auto* motors = static_cast<Motors*>(userdata);
  ++motors->requests;
  motors->low = low;
  motors->high = high;
  return 0;
}

// A desktop without a Java VM, where PhoneVibrate falls back to controller rumble. Virtual SDL
// controllers stand in for real ones; the game-controller subsystem is shut down after each test.
class ControllerRumbleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::AndroidBridge::SetJavaVM(nullptr);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0) GTEST_SKIP() << "SDL game controllers are already up";
  }

  void TearDown() override {
    ControllerRumble::SetEnabled(false);
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }

  std::deque<Motors> pads;  // stable addresses: SDL holds pointers to them

  // Attaches a virtual game controller; its motors record what it is told until the fixture
  // ends (SDL stops the rumble when it closes the controller, so they must outlive SDL's use).
  // nullptr when SDL refuses.
  Motors* AttachController() {
    Motors& motors = pads.emplace_back();
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Test pad";
    desc.userdata = &motors;
    desc.Rumble = &RecordRumble;
    if (SDL_JoystickAttachVirtualEx(&desc) < 0) {
      ADD_FAILURE() << "SDL_JoystickAttachVirtualEx: " << SDL_GetError();
      return nullptr;
    }
    return &motors;
  }

  // Lets ControllerRumble start the subsystem itself; false (test skipped or failed) when that
  // did not work or a real controller would get in the way of the test pads.
  bool StartWithoutRealControllers() {
    ControllerRumble::SetEnabled(true);
    EXPECT_FALSE(ControllerRumble::Rumble(100));  // nothing attached yet, but the subsystem is up now
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) {
      ADD_FAILURE() << "ControllerRumble did not start SDL game controllers: " << SDL_GetError();
      return false;
    }
    if (SDL_NumJoysticks() == 0) return true;
    [] { GTEST_SKIP() << "a real controller is attached to this machine"; }();
    return false;
  }
};

TEST_F(ControllerRumbleTest, HeadlessProcessNeverStartsControllers) {
  // Nothing has allowed it in a fresh test process, and no window (SDL video) is up.
  EXPECT_IN_FRESH_PROCESS({
    EXPECT_FALSE(ControllerRumble::IsEnabled());
    PhoneVibrate::Vibrate(PhoneVibrate::VibrateType::Long);
    EXPECT_FALSE(ControllerRumble::Rumble(300));
    EXPECT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
  });
}

TEST_F(ControllerRumbleTest, ForbiddenRumbleLeavesTheSubsystemDown) {
  ControllerRumble::SetEnabled(false);
  EXPECT_FALSE(ControllerRumble::Rumble(300));
  PhoneVibrate::Vibrate(PhoneVibrate::VibrateType::Short);
  EXPECT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
}

TEST_F(ControllerRumbleTest, PhoneVibrateRumblesTheAttachedController) {
  if (!StartWithoutRealControllers()) return;
  Motors* motors = AttachController();
  ASSERT_NE(motors, nullptr);

  PhoneVibrate::Vibrate(static_cast<PhoneVibrate::VibrateType>(3));
  PhoneVibrate::Vibrate(0);
  EXPECT_EQ(motors->requests, 0) << "an unknown type or an empty pulse must not rumble";

  PhoneVibrate::Vibrate(PhoneVibrate::VibrateType::Long);
  EXPECT_EQ(motors->requests, 1);
  EXPECT_EQ(motors->low, ControllerRumble::kIntensity);
  EXPECT_EQ(motors->high, ControllerRumble::kIntensity);
}

TEST_F(ControllerRumbleTest, ReplacedControllerTakesOverTheRumble) {
  if (!StartWithoutRealControllers()) return;
  Motors* first = AttachController();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(ControllerRumble::Rumble(50));
  ASSERT_EQ(SDL_JoystickDetachVirtual(0), 0) << SDL_GetError();
  const int firstRequests = first->requests;
  Motors* second = AttachController();
  ASSERT_NE(second, nullptr);

  EXPECT_TRUE(ControllerRumble::Rumble(50));
  EXPECT_EQ(first->requests, firstRequests) << "the detached controller was rumbled";
  EXPECT_EQ(second->requests, 1);
  EXPECT_EQ(second->low, ControllerRumble::kIntensity);
}

TEST_F(ControllerRumbleTest, StartingAgainAfterTheSubsystemQuitFindsTheNewController) {
  if (!StartWithoutRealControllers()) return;
  ASSERT_NE(AttachController(), nullptr);
  EXPECT_TRUE(ControllerRumble::Rumble(50));
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);  // frees the controller ControllerRumble had open

  if (!StartWithoutRealControllers()) return;
  Motors* after = AttachController();
  ASSERT_NE(after, nullptr);
  EXPECT_TRUE(ControllerRumble::Rumble(50));
  EXPECT_EQ(after->requests, 1);
}

}  // namespace
