/*
 * Checks how AndroidBridge::Env gives a thread its JNI environment: a new native thread is
 * attached to the Java VM at its first call, gets the same environment again later and is detached
 * when it ends.
 */
#include <gtest/gtest.h>

#include <thread>

#include "EmbeddedJvm.h"
#include "JvmFixture.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/Log.h"

namespace {

using devicetest::JvmFixture;
using engine::AndroidBridge;

using AndroidBridgeTest = JvmFixture;

TEST_F(AndroidBridgeTest, WorkerThreadIsAttachedOnceAndDetachedWhenItEnds) {
  JNIEnv* mainEnv = AndroidBridge::Env();
  ASSERT_NE(mainEnv, nullptr);
  const int before = devicetest::stub::LiveThreads(mainEnv);

  int whileAttached = 0;
  bool sameEnvTwice = false;
  std::thread worker([&] {
    JNIEnv* env = AndroidBridge::Env();
    // Leaves whileAttached at 0 and sameEnvTwice false, so the expectations after the join report
    // the failure.
    if (env == nullptr) return;
    sameEnvTwice = AndroidBridge::Env() == env;
    whileAttached = devicetest::stub::LiveThreads(env);
  });
  worker.join();  // the thread's exit, detaching included, has happened by now

  EXPECT_TRUE(sameEnvTwice);
  EXPECT_EQ(whileAttached, before + 1);
  EXPECT_EQ(devicetest::stub::LiveThreads(mainEnv), before);
}

TEST(AndroidBridgeWithoutVm, EnvIsNullAndSaysWhy) {
  AndroidBridge::SetJavaVM(nullptr);
  engine::LogRecorder log;
  EXPECT_EQ(AndroidBridge::Env(), nullptr);
  // The reason is demanded only where the bridge is available; elsewhere a null result is enough.
  if (AndroidBridge::IsAvailable()) {
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[AndroidBridge] no Java VM was handed over"));
  }
}

}  // namespace
