/*
 * Ties component names used in scene data to C++ types and their fields. RegisterGameComponents
 * takes in the framework's types, then two core types, then the groups that the feature folders
 * register for themselves. SerializeGameDef's fields are described here too. The start-up hook is
 * kept apart from the registry and goes through GameWorld.
 */
#include "game/GameComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "framework/FrameworkComponents.h"
#include "game/consent/ConsentComponents.h"
#include "game/core/GameWorld.h"
#include "game/core/SerializeGameDef.h"
#include "game/effects/PowerTextComponents.h"
#include "game/gameplay/SquadComponents.h"
#include "game/gameplay/StageObjectComponents.h"
#include "game/gameplay/TouchActionComponents.h"
#include "game/maingame/MainGameComponents.h"
#include "game/ui/SettingComponents.h"
#include "game/ui/WindowComponents.h"

// The strings are the keys scene data uses, so renaming one cuts stored values off from their
// member even though the code still compiles.
void SerializeGameDef::Describe(engine::ComponentType<SerializeGameDef>& type) {
  type.Field("_TargetFrameRate", &SerializeGameDef::_TargetFrameRate)
      .Field("_FirstSceneName", &SerializeGameDef::_FirstSceneName)
      .Field("_ScreenFadeTime", &SerializeGameDef::_ScreenFadeTime)
      .Field("_DefaultBgmVolume", &SerializeGameDef::_DefaultBgmVolume)
      .Field("_DefaultSeVolume", &SerializeGameDef::_DefaultSeVolume)
      .Field("_PrivacyPolicyVersion", &SerializeGameDef::_PrivacyPolicyVersion)
      .Field("_LeftSlideLimit", &SerializeGameDef::_LeftSlideLimit)
      .Field("_RightSlideLimit", &SerializeGameDef::_RightSlideLimit);
}

// A new feature group needs its own call here, since nothing discovers component types
// automatically.
void RegisterGameComponents(engine::ComponentRegistry& registry) {
  Orvane::RegisterFrameworkComponents(registry);
  registry.Register<SerializeGameDef>("SerializeGameDef");
  registry.Register<GameWorld>("GameWorld");
  RegisterWindowComponents(registry);
  RegisterTouchAndCameraComponents(registry);
  RegisterPowerTextComponents(registry);
  RegisterSquadComponents(registry);
  RegisterStageObjectComponents(registry);
  RegisterMainGameComponents(registry);
  RegisterSettingComponents(registry);
  RegisterConsentComponents(registry);
}

void RegisterGameStartup() { GameWorld::RegisterStartupHook(); }
