/*
 * Brings the game from launch to the "Preload" scene. The start-up hook adds the resident scene if
 * it is absent, and this component's Awake then starts a coroutine that runs each stage in turn.
 * The order matters: the scene manager gets its configurations before any scene change, and the
 * user data is created before the sound volumes are read from it.
 */
#include "game/core/GameWorld.h"

#include <memory>

#include "engine/core/Runtime.h"
#include "engine/core/StartupHooks.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"
#include "engine/platform/WallClock.h"
#include "engine/task/Waits.h"
#include "framework/scene/SceneManager.h"
#include "framework/sound/SoundManager.h"
#include "game/core/SerializeGameDef.h"
#include "game/data/GDDUserData.h"
#include "game/data/GameDataUtility.h"

GameWorld::GameWorld() {
  // This name is also the key SetupCoroutine passes to ChangeScene, so the two must change
  // together.
  SceneConfig.push_back(std::make_shared<Orvane::SceneConfig>("Preload"));
  SceneConfig.push_back(std::make_shared<Orvane::SceneConfig>("MainGame"));
}

void GameWorld::FastSetup() {
  engine::Log::Info("[GameWorld] FastSetup");
  // If the launch already includes the resident scene, adding it again would bring a second
  // GameWorld and a second start-up sequence.
  if (Orvane::SceneManager::IsExistScene(GameWorldSceneName)) return;
  engine::Log::Info("GameWorld が存在しない為、追加します");
  Orvane::SceneManager::AddScene(GameWorldSceneName);
}

void GameWorld::RegisterStartupHook() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  engine::StartupHooks::Register(&GameWorld::FastSetup);
}

void GameWorld::Awake() { StartTask(SetupCoroutine()); }

engine::Task GameWorld::SetupCoroutine() {
  engine::Log::Info("[GameWorld] Setup begin");
  const std::string firstSceneName = SerializeGameDef::FirstSceneName();
  engine::Log::Info("[GameWorld] {0} シーンで初回起動します", firstSceneName);
  // Only recorded here: the sequence itself goes to "Preload", whatever scene is configured.
  GameDataUtility::GetTempGameData().firstSceneName = firstSceneName;

  co_await WaitInitializeGameWorld();
  InitializeSystem();
  Orvane::SceneManager::Initialize(SceneConfig);
  // Each creation task is awaited to its end before the next begins, so PreloadSound finds the
  // user data in place.
  co_await StartTask(GameDataUtility::CreateGDSInstance());
  co_await StartTask(GameDataUtility::CreateGDDInstance());
  co_await PreloadSound();
  Orvane::SceneManager::ChangeScene("Preload");  // the key is fixed; its result is not used
  engine::Log::Info("[GameWorld] Setup end");
}

engine::Task GameWorld::WaitInitializeGameWorld() {
  for (;;) {
    engine::SceneHandle scene = engine::Runtime::Current().GetSceneByName(GameWorldSceneName);
    // An empty handle counts as not loaded yet, and the scene is looked up anew each frame. There
    // is no time limit; a scene that is already loaded costs no frame.
    if (scene && scene->IsLoaded()) co_return;
    co_await engine::NextFrame();
  }
}

void GameWorld::InitializeSystem() {
  engine::Time::SetTargetFrameRate(SerializeGameDef::TargetFrameRate());
  const int seed = engine::WallClock::CurrentMillisecond();
  engine::Runtime::Current().GetRandom().Seed(static_cast<std::uint32_t>(seed));
  engine::Log::Info("[GameWorld] Initialize Random Seed : {0}", seed);
}

engine::Task GameWorld::PreloadSound() {
  // The user data is used without a null test, so this must run after CreateGDDInstance. With
  // sound off both volumes become 0, but the wait for loading below still applies.
  const bool soundOn = GameDataUtility::GetUserData()->IsSoundEnable();
  Orvane::SoundManager::SetVolumeBGM(soundOn ? SerializeGameDef::DefaultBgmVolume() : 0.0f);
  Orvane::SoundManager::SetVolumeSE(soundOn ? SerializeGameDef::DefaultSeVolume() : 0.0f);
  while (Orvane::SoundManager::Instance()->IsLoading()) co_await engine::NextFrame();
}
