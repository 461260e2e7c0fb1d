#pragma once

#include "game/device/AndroidVibrate.h"

#include <gtest/gtest.h>

#include <string>

#include "EmbeddedJvm.h"
#include "engine/platform/AndroidBridge.h"

namespace devicetest {

constexpr const char* kStubPlayer = "squadsurge/jnistub/GamePlayer";
constexpr const char* kStubActivityType = "Lsquadsurge/jnistub/StubActivity;";

// Hands the embedded VM to the bridge and points the bridge at the stub player class; skips
// the test when this machine has no JDK. The VM is taken back afterwards, so later tests see a
// desktop without one.
class JvmFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const std::string missing = EmbeddedJvm::MissingReason(); !missing.empty()) {
      GTEST_SKIP() << "no Java VM for the device tests: " << missing;
    }
    JavaVM* vm = EmbeddedJvm::Get();
    ASSERT_NE(vm, nullptr) << EmbeddedJvm::CreationError();
    UsePlayer(kStubPlayer);
    AndroidVibrate::InstallAsPhoneVibrator();
    engine::AndroidBridge::SetJavaVM(vm);
    stub::TakeVibrations();  // pulses of earlier tests in this process
  }

  void TearDown() override {
    engine::AndroidBridge::SetJavaVM(nullptr);
    engine::AndroidBridge::SetPlayerClassName(engine::AndroidBridge::kDefaultPlayerClassName);
    engine::AndroidBridge::SetActivityField(engine::AndroidBridge::kDefaultActivityFieldName,
                                            engine::AndroidBridge::kDefaultActivityFieldType);
  }

  // Makes the bridge look for the hosting activity in this stub player class.
  static void UsePlayer(const std::string& className) {
    engine::AndroidBridge::SetPlayerClassName(className);
    engine::AndroidBridge::SetActivityField("currentActivity", kStubActivityType);
  }
};

}  // namespace devicetest
