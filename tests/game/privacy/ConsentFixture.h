#pragma once

// Test set-up of the consent flow: a runtime with a resident scene built in code (game settings,
// scene manager, the three service adapters over the desktop client libraries, the fade view),
// the real "Preload" scene file, a stub "MainGame" scene, the user data in a temporary folder,
// touch input with the UI system, and the device's country through the locale environment.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/input/TouchInput.h"
#include "engine/platform/MainThreadDispatcher.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PlatformTestSupport.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneAssets.h"
#include "engine/scene/SceneLoader.h"
#include "engine/sdk/AttributionSettings.h"
#include "engine/sdk/DesktopServices.h"
#include "engine/sdk/SdkRegistration.h"
#include "engine/sdk/SdkTestSupport.h"
#include "engine/sdk/ServiceSettings.h"
#include "engine/task/TaskHandle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiAutomation.h"
#include "engine/ui/UiRegistration.h"
#include "engine/ui/UiSystem.h"
#include "framework/scene/SceneManager.h"
#include "game/GameComponents.h"
#include "game/core/SerializeGameDef.h"
#include "game/data/GameDataUtility.h"
#include "game/services/AdjustController.h"
#include "game/services/AppLovinMaxController.h"
#include "game/services/FirebaseController.h"
#include "game/services/ServiceRegistration.h"
#include "game/ui/Window.h"
#include "support/TapTarget.h"
#include "support/TempFolder.h"

namespace consenttest {

// Sets the locale variables the device's country is read from, for a scope; restores them after.
class ScopedLocale {
 public:
  explicit ScopedLocale(const std::string& localeName) {
    for (const char* name : kVariables) {
      const char* value = std::getenv(name);
      m_saved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
    }
    setenv("LC_ALL", localeName.c_str(), 1);
    setenv("LANG", localeName.c_str(), 1);
    unsetenv("LC_MESSAGES");
  }
  ~ScopedLocale() {
    for (std::size_t i = 0; i < std::size(kVariables); ++i) {
      if (m_saved[i]) {
        setenv(kVariables[i], m_saved[i]->c_str(), 1);
      } else {
        unsetenv(kVariables[i]);
      }
    }
  }
  ScopedLocale(const ScopedLocale&) = delete;
  ScopedLocale& operator=(const ScopedLocale&) = delete;

 private:
  static constexpr const char* kVariables[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::vector<std::optional<std::string>> m_saved;
};

// The game's first scene, reduced to a controller that builds at once.
class StubSceneController : public Orvane::SceneController {
 protected:
  void OnBuild() override { EndBuild(); }
};

// A user-data file's text with these values.
inline std::string UserDataText(int version, const std::string& country, bool tracking = true,
                                bool doNotSell = false) {
  nlohmann::ordered_json data = {{"consentPrivacyPolicyVersion", version},
                                 {"isTrackingEnable", tracking},
                                 {"isDoNotSellMyInformation", doNotSell},
                                 {"isSoundEnable", true},
                                 {"isVibrationEnable", true},
                                 {"country", country}};
  return data.dump(4);
}

class ConsentFixture : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;
  static constexpr int kPolicyVersion = 1;

  ConsentFixture() : ui(touch) {
    engine::Paths::SetPersistentDataDir(dataDir.Path());
    engine::MainThreadDispatcher::Shared().Drain();  // nothing an earlier test left behind
    engine::RegisterUiComponents(registry);
    engine::RegisterSdkComponents(registry);
    RegisterServiceComponents(registry);
    RegisterGameComponents(registry);
    engine::SceneAssets::Use(runtime.Assets(), registry);
    runtime.SetInput(&touch);
    runtime.AddFrameStartPump([this] {
      if (services) services->AdvanceFrame();
    });
    runtime.RegisterScene("GameWorld", [this](engine::Scene&) { return BuildResidentScene(); });
    engine::RegisterSceneFile(runtime, "Preload", "Scenes/Preload.scene");
    runtime.RegisterScene("MainGame", [](engine::Scene&) {
      engine::CreateObject("MainGameController").AddComponent<StubSceneController>();
      return true;
    });
    sceneConfigs = {std::make_shared<Orvane::SceneConfig>("Preload"),
                    std::make_shared<Orvane::SceneConfig>("MainGame")};
    settings = Instant();
  }

  ~ConsentFixture() override {
    runtime.Shutdown();  // the adapters go before the clients they talk to
    runtime.SetInput(nullptr);
    services.reset();
    engine::MainThreadDispatcher::Shared().Drain();
    GameDataUtility::ReleaseInstances();
    GameDataUtility::GetTempGameData().firstSceneName.reset();
    engine::SceneAssets::Reset();
    engine::ServiceSettings::ResetShared();
    engine::Paths::SetPersistentDataDir({});
  }

  // Service settings whose clients answer at once.
  static engine::ServiceSettings Instant() {
    engine::ServiceSettings instant;
    instant.ads = sdktest::InstantAds();
    instant.analytics = sdktest::InstantAnalytics("Config/remote_config.json");
    instant.attribution = sdktest::InstantAttribution();
    return instant;
  }

  // Writes the user-data file that start-up will read.
  void StoreUserData(int version, const std::string& country, bool tracking = true, bool doNotSell = false) {
    dataDir.Write("Save/user_data.json", UserDataText(version, country, tracking, doNotSell));
  }

  // Start-up, reduced: the client libraries, the resident scene, the user data (built as start-up
  // builds it), the scene manager with the two scene keys. Then, when asked, the change to "Preload".
  void Boot(bool changeToPreload = true) {
    engine::ServiceSettings::SetShared(settings);
    services = std::make_unique<engine::DesktopServices>(
        settings, engine::DesktopServices::Options{true, std::nullopt, dataDir.Path()});
    runtime.LoadSceneNow("GameWorld");
    GameDataUtility::GetTempGameData().firstSceneName = "MainGame";
    engine::TaskHandle creation = runtime.AppTasks().Start(GameDataUtility::CreateGDDInstance());
    ASSERT_TRUE(sdktest::WaitFor(
        [&] {
          runtime.RunFrame(0.0);
          return !creation.IsRunning();
        },
        10.0))
        << "the user data was not built";
    WaitForUserDataIdle();
    Orvane::SceneManager::Initialize(sceneConfigs);
    if (changeToPreload) {
      ASSERT_TRUE(Orvane::SceneManager::ChangeScene("Preload"));
    }
  }

  // One frame; then the client libraries finish what is due, so that their answers are delivered
  // at the start of the next frame whatever the machine's speed.
  void Frame(double seconds = kFrame) {
    runtime.RunFrame(seconds);
    if (services) {
      ASSERT_TRUE(services->Ads().WaitIdle(5.0));
      ASSERT_TRUE(services->Analytics().WaitIdle(5.0));
      ASSERT_TRUE(services->Attribution().WaitIdle(5.0));
    }
  }

  void Frames(int count, double seconds = kFrame) {
    for (int i = 0; i < count; ++i) Frame(seconds);
  }

  // Runs frames until the condition holds; false when it does not within `limit` frames.
  bool RunUntil(const std::function<bool()>& condition, int limit = 1200) {
    for (int i = 0; i < limit; ++i) {
      if (condition()) return true;
      Frame();
    }
    return condition();
  }

  // Whether the scene manager has settled in this scene.
  bool IsSettledIn(const std::string& sceneName) {
    engine::SceneHandle active = runtime.ActiveScene();
    return Orvane::SceneManager::IsInitialized() && !Orvane::SceneManager::IsDoingSceneChange() && active &&
           active->Name() == sceneName;
  }

  // Taps a UI element the way a finger does, once it can be reached and, for a control, operated.
  void Tap(const std::string& path) {
    std::optional<engine::Vec2> centre;
    std::string whyNot;
    const bool reachable = RunUntil(
        [&] {
          centre = testsupport::TapTarget(ui, path, whyNot);
          return centre.has_value();
        },
        240);
    ASSERT_TRUE(reachable) << "cannot tap " << path << ": " << whyNot;
    touch.FingerDown(0, *centre);
    Frame();
    touch.FingerUp(0, *centre);
    Frame();
  }

  // Taps row `index` of a pull-down's list (opening the list first).
  void PickRow(const std::string& dropdownPath, int index) {
    Tap(dropdownPath);
    Tap(dropdownPath + "#" + std::to_string(index));
  }

  // The object at a path in the loaded scenes (inactive ones too).
  static engine::SceneObject& At(const std::string& path) {
    engine::SceneObject* object = engine::UiAutomation::FindByPath(path);
    if (!object) throw std::runtime_error("no object at " + path);
    return *object;
  }
  template <class T>
  static T& At(const std::string& path) {
    T* component = At(path).GetComponent<T>();
    if (!component) throw std::runtime_error("no such component at " + path);
    return *component;
  }

  // Waits for the user data's file work to end (bounded).
  static void WaitForUserDataIdle() {
    const GDDUserData* userData = GameDataUtility::GetUserData();
    ASSERT_NE(userData, nullptr);
    ASSERT_TRUE(sdktest::WaitFor([userData] { return !userData->IsRunning(); }, 10.0));
  }

  // The user-data file as saved, once the saves asked for have ended.
  nlohmann::json SavedUserData() {
    WaitForUserDataIdle();
    return nlohmann::json::parse(engine::test::ReadFile(dataDir.Path() / "Save/user_data.json"));
  }

  testsupport::TempFolder dataDir;
  engine::ServiceSettings settings;
  std::unique_ptr<engine::DesktopServices> services;
  engine::ComponentRegistry registry;
  Orvane::SceneConfigList sceneConfigs;
  engine::TouchInput touch;
  engine::UiSystem ui;
  engine::Runtime runtime;

 private:
  bool BuildResidentScene() {
    engine::SceneObject& world = engine::CreateObject("GameWorld");
    SerializeGameDef::Values values;
    values.privacyPolicyVersion = kPolicyVersion;
    world.AddComponent<SerializeGameDef>()->SetValues(values);
    world.AddComponent<Orvane::SceneManager>();
    engine::SceneObject& adapters = engine::CreateObject("Services");
    adapters.AddComponent<AppLovinMaxController>();
    adapters.AddComponent<FirebaseController>();
    adapters.AddComponent<engine::AttributionSettings>();
    adapters.AddComponent<AdjustController>();
    engine::SceneObject& fadeView = engine::CreateObject("FadeView");
    fadeView.AddComponent<engine::Canvas>()->sortOrder = 1000;
    engine::Image* fade = engine::CreateObject("FadeImage", &fadeView).AddComponent<engine::Image>();
    fade->color = engine::Color(0.0f, 0.0f, 0.0f, 1.0f);
    fade->raycastTarget = false;
    return true;
  }
};

}  // namespace consenttest
