#pragma once

// Test set-up of the main game flow: the stage table and map templates of tests/data/maingame, a
// resident scene "GameWorld" with the scene manager and the game settings, the ad adapter over the
// desktop ad stand-in when a test asks for it, touch input, and a "MainGame" scene built from the
// test's scene text on every load (a reload builds it afresh). Frames are driven by hand.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/asset/AssetLoader.h"
#include "engine/core/Find.h"
#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/input/TouchInput.h"
#include "engine/platform/Log.h"
#include "engine/platform/MainThreadDispatcher.h"
#include "engine/platform/Paths.h"
#include "engine/render/RenderRegistration.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneAssets.h"
#include "engine/scene/SceneLoader.h"
#include "engine/sdk/DesktopServices.h"
#include "engine/sdk/SdkTestSupport.h"
#include "engine/sdk/ServiceSettings.h"
#include "engine/ui/UiRegistration.h"
#include "framework/scene/SceneManager.h"
#include "game/GameComponents.h"
#include "game/core/SerializeGameDef.h"
#include "game/data/GameDataUtility.h"
#include "game/maingame/MainGameSceneController.h"
#include "game/services/AppLovinMaxController.h"
#include "support/TempFolder.h"

class MainGameFixture : public ::testing::Test {
 protected:
  using SceneState = MainGameSceneController::SceneState;

  static std::string DataDir() { return std::string(SQUADSURGE_SOURCE_DIR) + "/tests/data/maingame"; }

  MainGameFixture() {
    engine::Paths::SetAssetsDir(DataDir());
    engine::Paths::SetPersistentDataDir(dataDir.Path());
    engine::MainThreadDispatcher::Shared().Drain();  // nothing an earlier test left behind
    engine::RegisterUiComponents(registry);
    engine::RegisterRenderComponents(registry);
    RegisterGameComponents(registry);
    engine::SceneAssets::Use(runtime.Assets(), registry);
    runtime.Assets().SetPackagedFolder(DataDir());
    runtime.SetInput(&touch);
    runtime.AddFrameStartPump([this] {
      if (services) services->AdvanceFrame();
    });
    runtime.RegisterScene("GameWorld", [](engine::Scene&) { return true; });
    runtime.LoadSceneNow("GameWorld");
    resident = &engine::CreateObject("Resident");
    engine::CreateObject("SceneManager", resident).AddComponent<Orvane::SceneManager>();
    engine::CreateObject("SerializeGameDef", resident).AddComponent<SerializeGameDef>();
    configs = {std::make_shared<Orvane::SceneConfig>("MainGame")};
    Orvane::SceneManager::Initialize(configs);
  }

  ~MainGameFixture() override {
    runtime.Shutdown();  // the adapter goes before the client it talks to
    services.reset();
    engine::MainThreadDispatcher::Shared().Drain();
    engine::ServiceSettings::ResetShared();
    engine::SceneAssets::Reset();
    GameDataUtility::ReleaseInstances();
    engine::Paths::SetAssetsDir({});
    engine::Paths::SetPersistentDataDir({});
  }

  // Reads tests/data/maingame/GameData/stage_data.json into the game's stage table (bounded).
  void LoadStageTable() {
    engine::TaskHandle build = runtime.AppTasks().Start(GameDataUtility::CreateGDSInstance());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (build.IsRunning() && std::chrono::steady_clock::now() < deadline) {
      Frame();
      if (build.IsRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(build.IsDone());
    ASSERT_NE(GameDataUtility::GetStageData(), nullptr);
    ASSERT_TRUE(GameDataUtility::GetStageData()->IsLoadCompleted());
  }

  // Ad settings that answer at once; a shown interstitial closes by itself after 3 frames.
  static engine::ServiceSettings InstantSettings() {
    engine::ServiceSettings settings;
    settings.ads = sdktest::InstantAds();
    settings.analytics = sdktest::InstantAnalytics();
    settings.attribution = sdktest::InstantAttribution();
    return settings;
  }

  // Makes the desktop clients and the resident ad adapter; an initialised adapter has had its
  // first interstitial load answered.
  AppLovinMaxController& StartAds(const engine::ServiceSettings& settings = InstantSettings(),
                                  bool initialize = true) {
    engine::ServiceSettings::SetShared(settings);
    services = std::make_unique<engine::DesktopServices>(
        settings, engine::DesktopServices::Options{true, std::nullopt, dataDir.Path()});
    ads = engine::CreateObject("AppLovinMax", resident).AddComponent<AppLovinMaxController>();
    if (initialize) {
      ads->Initialize();
      Settle();  // initialised: the first load is asked for
      Settle();  // its answer
    }
    return *ads;
  }

  // Lets the ad client's thread finish what is due, then runs the frame that delivers it.
  void Settle() {
    ASSERT_TRUE(services->Ads().WaitIdle(5.0));
    Frame();
  }

  // The main game scene's objects, as entries of a scene file's "objects" list.
  void UseMainGameScene(std::string objects) {
    mainGameText = R"({"format": "squadsurge-scene", "version": 1, "objects": [)" + objects + "]}";
    runtime.RegisterScene("MainGame", [this](engine::Scene&) {
      return engine::BuildSceneFromText(mainGameText, "Scenes/MainGame.scene");
    });
  }

  // Changes to the main game scene and runs frames until the change has ended (bounded).
  void StartMainGame() {
    ASSERT_TRUE(Orvane::SceneManager::ChangeScene("MainGame"));
    RunUntilChangeEnds();
  }

  void RunUntilChangeEnds() {
    for (int i = 0; i < 600 && Orvane::SceneManager::IsDoingSceneChange(); ++i) {
      if (services) {
        ASSERT_TRUE(services->Ads().WaitIdle(5.0));
      }
      Frame();
    }
    ASSERT_FALSE(Orvane::SceneManager::IsDoingSceneChange());
  }

  // The live controller of the main game scene, or nullptr.
  MainGameSceneController* Controller() const { return engine::FindObjectOfType<MainGameSceneController>(); }

  SceneState State() const {
    MainGameSceneController* controller = Controller();
    EXPECT_NE(controller, nullptr);
    return controller ? controller->GetSceneState() : SceneState::None;
  }

  // An object of the active scene by path ("Stage", "Player/Friend0"), or nullptr.
  engine::SceneObject* Find(const std::string& path) const {
    const std::size_t slash = path.find('/');
    for (const auto& root : runtime.ActiveScene()->RootObjects()) {
      if (!root->IsLive() || root->Name() != path.substr(0, slash)) continue;
      return slash == std::string::npos ? root.get() : root->FindChild(path.substr(slash + 1));
    }
    return nullptr;
  }

  template <class T>
  T* Get(const std::string& path) const {
    engine::SceneObject* object = Find(path);
    return object ? object->GetComponent<T>() : nullptr;
  }

  // Finger 0 goes down, moves by (dx, dy) and lifts, a frame each.
  void Swipe(float dx, float dy = 0.0f) {
    const engine::Vec2 start{500.0f, 900.0f};
    touch.FingerDown(0, start);
    Frame();
    touch.FingerMove(0, start + engine::Vec2(dx, dy));
    Frame();
    touch.FingerUp(0, start + engine::Vec2(dx, dy));
    Frame();
  }

  void Frame(double seconds = 1.0 / 60.0) { runtime.RunFrame(seconds); }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }

  testsupport::TempFolder dataDir;
  engine::ComponentRegistry registry;
  engine::TouchInput touch;                           // outlives the runtime, which reads it
  std::unique_ptr<engine::DesktopServices> services;  // outlives the runtime's adapter
  Orvane::SceneConfigList configs;                    // kept by the scene manager
  std::string mainGameText;
  engine::Runtime runtime;
  engine::SceneObject* resident = nullptr;  // root of the resident scene's test objects
  AppLovinMaxController* ads = nullptr;
};
