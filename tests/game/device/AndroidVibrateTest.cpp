/*
 * Follows a vibration from PhoneVibrate through AndroidVibrate and AndroidBridge to stub Java
 * classes in an embedded JVM, which record the durations they receive. AndroidVibrate fetches the
 * activity and the vibrator at the first vibration and keeps the outcome, good or bad, for the
 * rest of the process. Tests that depend on that first use therefore run in a process of their
 * own, while the others can share one.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "EmbeddedJvm.h"
#include "FreshProcess.h"
#include "JvmFixture.h"
#include "engine/platform/Log.h"
#include "framework/sound/PhoneVibrate.h"
#include "game/device/AndroidVibrate.h"

namespace {

using devicetest::JvmFixture;
using engine::LogLevel;
using engine::LogRecorder;
using Orvane::PhoneVibrate;
using Durations = std::vector<std::int64_t>;

// Logged after the specific reason when the first use fails; later calls then do nothing and log
// nothing.
constexpr const char* kOffLine = "[AndroidVibrate] vibration is off for this run";

using AndroidVibrateTest = JvmFixture;

TEST_F(AndroidVibrateTest, MillisecondsReachTheVibratorUnchangedAndInOrder) {
  // Zero and negative durations are passed on as well: the overload taking milliseconds filters
  // nothing on this path, unlike the one taking a VibrateType.
  for (std::int32_t milliseconds : {1, 1234, INT32_MAX, 0, -1}) PhoneVibrate::Vibrate(milliseconds);
  // Cut down to 32 bits this would arrive as 705032704, so the comparison below notices a
  // narrowing anywhere on the way.
  AndroidVibrate::Vibrate(5'000'000'000);  // beyond 32 bits: the vibrator takes a long
  EXPECT_EQ(devicetest::stub::TakeVibrations(), (Durations{1, 1234, INT32_MAX, 0, -1, 5'000'000'000}));
}

TEST_F(AndroidVibrateTest, ValuesOutsideTheTypesDoNothing) {
  for (std::int32_t value : {-1, 3, 4, 255, INT32_MIN, INT32_MAX}) {
    PhoneVibrate::Vibrate(static_cast<PhoneVibrate::VibrateType>(value));
  }
  EXPECT_EQ(devicetest::stub::TakeVibrations(), Durations{});
  PhoneVibrate::Vibrate(PhoneVibrate::VibrateType::Short);  // the chain itself works
  // Short means 50 milliseconds; the tests below show 100 for Middle and 300 for Long.
  EXPECT_EQ(devicetest::stub::TakeVibrations(), Durations{50});
}

TEST_F(AndroidVibrateTest, ReferencesAreFetchedOnceAtTheFirstVibrationAndKept) {
  // The statics are null only where nothing has vibrated yet; an earlier test in the same process
  // would already have filled them.
  EXPECT_IN_FRESH_PROCESS({
    EXPECT_EQ(AndroidVibrate::s_enginePlayer, nullptr);
    EXPECT_EQ(AndroidVibrate::s_vibrator, nullptr);
    EXPECT_EQ(devicetest::stub::ServiceLookups(), 0);

    PhoneVibrate::Vibrate(PhoneVibrate::VibrateType::Short);
    EXPECT_NE(AndroidVibrate::s_enginePlayer, nullptr);
    EXPECT_TRUE(
        devicetest::stub::IsCurrentActivity(devicetest::kStubPlayer, AndroidVibrate::s_currentActivity));
    EXPECT_NE(AndroidVibrate::s_vibrator, nullptr);
    EXPECT_EQ(devicetest::stub::ServiceLookups(), 1);
    EXPECT_EQ(devicetest::stub::LastServiceName(), "vibrator");

    // Kept, not refreshed: a later change on the Java side goes unnoticed.
    devicetest::stub::ClearCurrentActivity(devicetest::kStubPlayer);
    PhoneVibrate::Vibrate(PhoneVibrate::VibrateType::Middle);
    PhoneVibrate::Vibrate(PhoneVibrate::VibrateType::Long);
    EXPECT_EQ(devicetest::stub::ServiceLookups(), 1);
    EXPECT_EQ(devicetest::stub::TakeVibrations(), (Durations{50, 100, 300}));
  });
}

// One way the Android side can be broken, and the error line that names it.
struct BrokenSide {
  const char* what;
  std::string playerClass;
  std::string activityType;
  // Compared as the start of the first error line, so whatever follows it is left open.
  std::string reason;
  // 0 when the chain breaks before getSystemService is reached, otherwise 1. Three vibrations
  // never give 3, because the failure is remembered.
  int serviceLookups;
};

TEST_F(AndroidVibrateTest, BrokenAndroidSideIsLoggedOnceAndNeverCrashes) {
  // Ends in $ because the class names are appended to it, and Java joins a nested class to its
  // outer class that way.
  const std::string broken = "squadsurge/jnistub/BrokenPlayers$";
  const std::string stubActivity = devicetest::kStubActivityType;
  const std::vector<BrokenSide> cases = {
      {"no player class", "squadsurge/jnistub/Missing", stubActivity,
       "[AndroidBridge] FindClass squadsurge/jnistub/Missing threw java.lang.NoClassDefFoundError", 0},
      {"no activity field", broken + "NoActivityField", stubActivity,
       "[AndroidBridge] GetStaticFieldID " + broken + "NoActivityField.currentActivity (" + stubActivity +
           ") threw java.lang.NoSuchFieldError",
       0},
      {"field of another type", devicetest::kStubPlayer, "Landroid/app/Activity;",
       "[AndroidBridge] GetStaticFieldID squadsurge/jnistub/GamePlayer.currentActivity "
       "(Landroid/app/Activity;) "
       "threw java.lang.NoSuchFieldError",
       0},
      {"no activity yet", broken + "NullActivity", stubActivity,
       "[AndroidBridge] static field holds null: " + broken + "NullActivity.currentActivity (" +
           stubActivity + ")",
       0},
      {"service lookup throws", broken + "FailingActivity", stubActivity,
       "[AndroidBridge] getSystemService(\"vibrator\") threw java.lang.IllegalStateException", 1},
      {"no vibrator service", broken + "NoVibrator", stubActivity,
       "[AndroidVibrate] getSystemService(\"vibrator\") returned null", 1},
      {"service without vibrate(long)", broken + "WrongService", stubActivity,
       "[AndroidBridge] GetMethodID vibrate(J)V threw java.lang.NoSuchMethodError", 1},
  };
  for (const BrokenSide& side : cases) {
    SCOPED_TRACE(side.what);
    // Each case needs a new process, since the first failure would otherwise decide the result for
    // the cases after it. Of the three vibrations only the first logs: the reason, then the off
    // line.
    EXPECT_IN_FRESH_PROCESS({
      engine::AndroidBridge::SetPlayerClassName(side.playerClass);
      engine::AndroidBridge::SetActivityField("currentActivity", side.activityType);
      LogRecorder log;
      for (int i = 0; i < 3; ++i) PhoneVibrate::Vibrate(PhoneVibrate::VibrateType::Short);

      const std::vector<std::string> errors = log.Texts(LogLevel::Error);
      EXPECT_EQ(errors.size(), 2u) << ::testing::PrintToString(errors);
      if (errors.size() == 2) {
        // rfind with position 0 can match only at the very start, so a result of 0 means that the
        // line begins with the reason.
        EXPECT_EQ(errors[0].rfind(side.reason, 0), 0u) << errors[0];
        EXPECT_EQ(errors[1], kOffLine);
      }
      EXPECT_FALSE(devicetest::stub::ExceptionPending());
      EXPECT_EQ(devicetest::stub::ServiceLookups(), side.serviceLookups);
      EXPECT_EQ(devicetest::stub::TakeVibrations(), Durations{});
    });
  }
}

TEST_F(AndroidVibrateTest, FirstUseWithoutJavaVmTurnsVibrationOffForGood) {
  // AndroidVibrate is called directly here, since PhoneVibrate falls back to controller rumble
  // while there is no Java VM.
  EXPECT_IN_FRESH_PROCESS({
    JavaVM* vm = engine::AndroidBridge::GetJavaVM();
    engine::AndroidBridge::SetJavaVM(nullptr);
    LogRecorder log;
    AndroidVibrate::Vibrate(50);
    AndroidVibrate::Vibrate(50);
    engine::AndroidBridge::SetJavaVM(vm);  // too late: the first use decided
    PhoneVibrate::Vibrate(PhoneVibrate::VibrateType::Short);

    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{"[AndroidVibrate] no Java VM was handed over", kOffLine}));
    EXPECT_EQ(devicetest::stub::ServiceLookups(), 0);
    EXPECT_EQ(devicetest::stub::TakeVibrations(), Durations{});
  });
}

TEST_F(AndroidVibrateTest, RefusedVibrationIsLoggedAndClearedEachTime) {
  // Unlike a failed setup, an exception from vibrate does not switch vibration off: the second
  // call is tried too, so 50 and 100 both reach the stub and no off line appears. The exception
  // has to be cleared each time, because most JNI calls are not allowed while one is pending.
  EXPECT_IN_FRESH_PROCESS({
    UsePlayer("squadsurge/jnistub/BrokenPlayers$RefusingVibrator");
    LogRecorder log;
    PhoneVibrate::Vibrate(PhoneVibrate::VibrateType::Short);
    PhoneVibrate::Vibrate(PhoneVibrate::VibrateType::Middle);

    const std::string refusal = " threw java.lang.SecurityException: Requires VIBRATE permission";
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{"[AndroidBridge] vibrate(50)" + refusal,
                                        "[AndroidBridge] vibrate(100)" + refusal}));
    EXPECT_FALSE(devicetest::stub::ExceptionPending());
    EXPECT_EQ(devicetest::stub::TakeVibrations(), (Durations{50, 100}));
  });
}

}  // namespace
