/*
 * Checks which vibration durations reach the Java stub when SoundUtility::PlayVibrate() is called
 * with different types, switch settings and states of the user data. The fixture first brings up
 * the VM and the bridge, then creates user data and turns vibration on. Each test plays and then
 * drains the stub's list with TakeVibrations(), so an expectation covers the pulses since the
 * previous drain.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <optional>
#include <vector>

#include "EmbeddedJvm.h"
#include "FreshProcess.h"
#include "JvmFixture.h"
#include "UserDataScope.h"
#include "game/device/AndroidVibrate.h"
#include "game/device/SoundUtility.h"

namespace {

using devicetest::UserDataScope;
using Type = Orvane::PhoneVibrate::VibrateType;
using Durations = std::vector<std::int64_t>;

// The whole chain, SoundUtility → PhoneVibrate → AndroidVibrate → the stub vibrator in the
// embedded VM, with the user data as start-up creates it and vibration switched on.
class SoundUtilityTest : public devicetest::JvmFixture {
 protected:
  void SetUp() override {
    JvmFixture::SetUp();
    // A skip or a fatal failure in the base SetUp() returns from that function only, so it has to
    // be checked here before user data is created.
    if (IsSkipped() || HasFatalFailure()) return;
    userData.emplace();
    ASSERT_TRUE(userData->IsReady()) << "the user data was not created";
    UserDataScope::SetVibration(true);
  }

  void TearDown() override {
    // Runs after a skip too; resetting an empty optional does nothing. The user data goes before
    // the bridge loses its VM.
    userData.reset();
    JvmFixture::TearDown();
  }

  // Optional so that creation waits for SetUp() and a test can drop the data midway.
  std::optional<UserDataScope> userData;
};

TEST_F(SoundUtilityTest, EachTypeRequestsItsDuration) {
  const std::vector<std::pair<Type, std::int64_t>> cases = {
      {Type::Short, 50}, {Type::Middle, 100}, {Type::Long, 300}};
  for (const auto& [type, milliseconds] : cases) {
    SoundUtility::PlayVibrate(type);
    // Comparing the whole list also catches a doubled pulse, and draining it leaves the next type
    // an empty list.
    EXPECT_EQ(devicetest::stub::TakeVibrations(), Durations{milliseconds})
        << "type " << static_cast<int>(type);
  }
}

TEST_F(SoundUtilityTest, ValuesOutsideTheTypesDoNothing) {
  // Covers both neighbours of the valid values 0 to 2, and the extremes of the 32-bit range.
  for (std::int32_t value : {-1, 3, 100, INT32_MIN, INT32_MAX})
    SoundUtility::PlayVibrate(static_cast<Type>(value));
  // A valid call at the end proves the chain still works: the list holds exactly its 100, so the
  // five calls before added nothing.
  SoundUtility::PlayVibrate(Type::Middle);
  EXPECT_EQ(devicetest::stub::TakeVibrations(), Durations{100});
}

TEST_F(SoundUtilityTest, SwitchTakesEffectAtTheNextCall) {
  SoundUtility::PlayVibrate(Type::Long);
  UserDataScope::SetVibration(false);
  SoundUtility::PlayVibrate(Type::Short);
  SoundUtility::PlayVibrate(Type::Long);
  UserDataScope::SetVibration(true);
  SoundUtility::PlayVibrate(Type::Middle);
  // The two calls made while switched off are neither played nor queued for later: 300 from
  // before, 100 from after.
  EXPECT_EQ(devicetest::stub::TakeVibrations(), (Durations{300, 100}));
}

TEST_F(SoundUtilityTest, SwitchedOffFromTheStartMakesNoPlatformCallAtAll) {
  // Needs a new process because lookups and the cached Java objects last for the process, and an
  // earlier test may already have filled them.
  EXPECT_IN_FRESH_PROCESS({
    UserDataScope::SetVibration(false);
    for (Type type : {Type::Short, Type::Middle, Type::Long}) SoundUtility::PlayVibrate(type);
    EXPECT_EQ(devicetest::stub::ServiceLookups(), 0);
    EXPECT_EQ(AndroidVibrate::s_enginePlayer, nullptr);
    EXPECT_EQ(AndroidVibrate::s_vibrator, nullptr);
    EXPECT_EQ(devicetest::stub::TakeVibrations(), Durations{});

    UserDataScope::SetVibration(true);  // no restart needed
    SoundUtility::PlayVibrate(Type::Short);
    EXPECT_EQ(devicetest::stub::ServiceLookups(), 1);
    EXPECT_EQ(devicetest::stub::TakeVibrations(), Durations{50});
    userData.reset();  // the copy ends without tearing down: remove its data folder now
  });
}

TEST_F(SoundUtilityTest, NothingHappensBeforeTheUserDataExists) {
  // Drops what SetUp() created, which puts the game back in its state before start-up has loaded
  // the user data.
  userData.reset();
  SoundUtility::PlayVibrate(Type::Long);
  EXPECT_EQ(devicetest::stub::TakeVibrations(), Durations{});
}

}  // namespace
