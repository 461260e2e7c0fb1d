#pragma once

// Test set-up of the settings and opt-out windows: a runtime with touch input and the UI on the
// 1080 x 1920 reference screen, the resident services (game settings, sound, the three service
// adapters over the desktop client libraries), the user data as start-up creates it in a
// temporary folder, and the layout prefab read from the packaged assets.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>

#include "engine/asset/AssetLoader.h"
#include "engine/platform/MainThreadDispatcher.h"
#include "engine/platform/Paths.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneAssets.h"
#include "engine/sdk/AttributionSettings.h"
#include "engine/sdk/DesktopServices.h"
#include "engine/sdk/SdkTestSupport.h"
#include "engine/sdk/ServiceSettings.h"
#include "engine/task/TaskHandle.h"
#include "engine/ui/UiFixture.h"
#include "engine/ui/UiRegistration.h"
#include "framework/sound/SoundManager.h"
#include "game/core/SerializeGameDef.h"
#include "game/data/GameDataUtility.h"
#include "game/services/AdjustController.h"
#include "game/services/AppLovinMaxController.h"
#include "game/services/FirebaseController.h"
#include "game/ui/SettingComponents.h"
#include "game/ui/Window.h"
#include "game/ui/WindowComponents.h"
#include "support/TempFolder.h"

namespace settingstest {

constexpr const char* kPrefabKey = "UI/SettingWindow.prefab";
constexpr float kDefaultBgm = 0.45f;  // distinct from the volumes the tests set before
constexpr float kDefaultSe = 0.7f;

class SettingsFixture : public UiFixture {
 protected:
  SettingsFixture() {
    engine::Paths::SetPersistentDataDir(dataDir.Path());
    engine::MainThreadDispatcher::Shared().Drain();  // nothing an earlier test left behind
    runtime.AddFrameStartPump([this] {
      if (services) services->AdvanceFrame();
    });
    engine::ServiceSettings settings;
    settings.ads = sdktest::InstantAds();
    settings.analytics = sdktest::InstantAnalytics();
    settings.attribution = sdktest::InstantAttribution();
    engine::ServiceSettings::SetShared(settings);
    services = std::make_unique<engine::DesktopServices>(
        settings, engine::DesktopServices::Options{true, std::nullopt, dataDir.Path()});

    engine::RegisterUiComponents(registry);
    RegisterWindowComponents(registry);
    RegisterSettingComponents(registry);
    loader.SetPackagedFolder(std::filesystem::path(SQUADSURGE_SOURCE_DIR) / "assets");
    engine::SceneAssets::Use(loader, registry);

    MakeResidentServices();
    CreateUserData();
  }

  ~SettingsFixture() override {
    GameDataUtility::ReleaseInstances();  // waits for a save in flight
    runtime.Shutdown();                   // the adapters go before the clients they talk to
    services.reset();
    engine::SceneAssets::Reset();
    engine::MainThreadDispatcher::Shared().Drain();
    engine::ServiceSettings::ResetShared();
    engine::Paths::SetPersistentDataDir({});
  }

  // An instance of the layout prefab in the scene; nullptr (with a failure) when it cannot be had.
  engine::SceneObject* InstantiateLayout() {
    std::string error;
    std::shared_ptr<const engine::Prefab> prefab = engine::SceneAssets::LoadPrefab(kPrefabKey, error);
    EXPECT_TRUE(prefab) << error;
    return prefab ? engine::Instantiate(*prefab) : nullptr;
  }

  // The component T of the object at a path below the layout's root ("SettingWindow/Panel").
  template <class T>
  T* Find(engine::SceneObject& root, const std::string& path) {
    engine::SceneObject* object = root.FindChild(path);
    EXPECT_NE(object, nullptr) << path;
    T* component = object ? object->GetComponent<T>() : nullptr;
    EXPECT_NE(component, nullptr) << path;
    return component;
  }

  // A finger's tap on the element at a scene path; a failure when a touch could not reach it.
  void TapAt(const std::string& path) {
    std::string whyNot;
    const std::optional<engine::Vec2> at = ui.FindElementCenter(path, &whyNot);
    ASSERT_TRUE(at) << path << ": " << whyNot;
    Tap(*at);
  }

  // Runs frames until the window's change ends; false when it does not within `limit` frames.
  bool FinishChange(Window& window, int limit = 60) {
    for (int i = 0; i < limit && window.IsDoingChange(); ++i) Frame();
    return !window.IsDoingChange();
  }

  // Runs frames for `seconds` of game time.
  void Run(double seconds) {
    for (double t = 0; t < seconds; t += 0.02) Frame();
  }

  GDDUserData& UserData() { return *GameDataUtility::GetUserData(); }

  // The user-data file as saved, once no save is running; null JSON when it cannot be read.
  nlohmann::json SavedUserData() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (UserData().IsRunning() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(UserData().IsRunning()) << "the save did not end";
    std::ifstream in(UserData().FullPath(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str(), nullptr, false);
  }

  // Lets the client libraries' threads finish what is due and the frame deliver it.
  void SettleServices() {
    ASSERT_TRUE(services->Ads().WaitIdle(5.0));
    ASSERT_TRUE(services->Analytics().WaitIdle(5.0));
    ASSERT_TRUE(services->Attribution().WaitIdle(5.0));
    Frame();
  }

  // Initialises analytics and runs until the app-instance identifier has arrived.
  void ReceiveAppInstanceId() {
    runtime.AppTasks().Start(firebase->Initialize(true));
    for (int i = 0; i < 20 && !firebase->AnalyticsInstanceId(); ++i) SettleServices();
    ASSERT_TRUE(firebase->AnalyticsInstanceId()) << "the identifier never arrived";
  }

  testsupport::TempFolder dataDir;
  std::unique_ptr<engine::DesktopServices> services;
  engine::ComponentRegistry registry;
  engine::AssetLoader loader;
  SerializeGameDef* gameDef = nullptr;
  Orvane::SoundManager* sound = nullptr;
  AppLovinMaxController* ads = nullptr;
  AdjustController* adjust = nullptr;
  FirebaseController* firebase = nullptr;

 private:
  void MakeResidentServices() {
    engine::SceneObject& world = Make("GameWorld");
    gameDef = world.AddComponent<SerializeGameDef>();
    SerializeGameDef::Values values;
    values.defaultBgmVolume = kDefaultBgm;
    values.defaultSeVolume = kDefaultSe;
    gameDef->SetValues(values);
    sound = world.AddComponent<Orvane::SoundManager>();
    engine::SceneObject& servicesObject = Make("Services");
    ads = servicesObject.AddComponent<AppLovinMaxController>();
    firebase = servicesObject.AddComponent<FirebaseController>();
    servicesObject.AddComponent<engine::AttributionSettings>();
    adjust = servicesObject.AddComponent<AdjustController>();
  }

  // As start-up does: GameDataUtility::CreateGDDInstance run to its end (file work on a worker).
  void CreateUserData() {
    engine::TaskHandle creation = runtime.AppTasks().Start(GameDataUtility::CreateGDDInstance());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (creation.IsRunning() && std::chrono::steady_clock::now() < deadline) {
      Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_NE(GameDataUtility::GetUserData(), nullptr);
    ASSERT_FALSE(UserData().IsRunning());
  }
};

}  // namespace settingstest
