#pragma once

// Test set-up of the service adapters: a runtime with the resident scene, the shared dispatcher
// drained at each frame start, the desktop client libraries over a temporary data folder (made by
// StartServices from settings whose delays are zero), and frame-by-frame driving.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/MainThreadDispatcher.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PlatformTestSupport.h"
#include "engine/sdk/DesktopServices.h"
#include "engine/sdk/SdkTestSupport.h"
#include "engine/sdk/ServiceSettings.h"

class ServicesFixture : public ::testing::Test {
 protected:
  ServicesFixture() {
    engine::Paths::SetPersistentDataDir(dataDir.Path());
    engine::MainThreadDispatcher::Shared().Drain();  // nothing an earlier test left behind
    runtime.RegisterScene("GameWorld", [](engine::Scene&) { return true; });
    runtime.LoadSceneNow("GameWorld");
    runtime.AddFrameStartPump([this] {
      if (services) services->AdvanceFrame();
    });
  }

  ~ServicesFixture() override {
    runtime.Shutdown();  // the adapters go before the clients they talk to
    services.reset();
    engine::MainThreadDispatcher::Shared().Drain();
    engine::ServiceSettings::ResetShared();
    engine::Paths::SetPersistentDataDir({});
  }

  // Settings that answer at once, with fixed ids, seed and keys.
  static engine::ServiceSettings InstantSettings() {
    engine::ServiceSettings settings;
    settings.ads = sdktest::InstantAds();
    settings.analytics = sdktest::InstantAnalytics();
    settings.attribution = sdktest::InstantAttribution();
    return settings;
  }

  // Makes and binds the desktop clients, and gives the adapters the same configuration.
  void StartServices(const engine::ServiceSettings& settings = InstantSettings(), bool headless = true) {
    engine::ServiceSettings::SetShared(settings);
    services = std::make_unique<engine::DesktopServices>(
        settings, engine::DesktopServices::Options{headless, std::nullopt, dataDir.Path()});
  }

  // A component on a new object of the resident scene.
  template <class T>
  T& Add(const std::string& name) {
    return *engine::CreateObject(name).AddComponent<T>();
  }

  void Frame(double seconds = 0.25) { runtime.RunFrame(seconds); }

  // Lets every client thread finish what is due, then runs the frame that delivers it.
  void Settle(double seconds = 0.25) {
    ASSERT_TRUE(services->Ads().WaitIdle(5.0));
    ASSERT_TRUE(services->Analytics().WaitIdle(5.0));
    ASSERT_TRUE(services->Attribution().WaitIdle(5.0));
    Frame(seconds);
  }

  // Runs frames until the condition holds, for work that takes real time (network); bounded.
  bool RunUntil(const std::function<bool()>& condition, double timeoutSeconds = 10.0) {
    return sdktest::WaitFor(
        [&] {
          Frame();
          return condition();
        },
        timeoutSeconds);
  }

  engine::test::TempDir dataDir;
  std::unique_ptr<engine::DesktopServices> services;
  engine::Runtime runtime;
};
