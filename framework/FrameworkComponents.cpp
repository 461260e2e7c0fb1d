/*
 * Makes the framework's components known to the registry under the names scene data uses. Managers
 * and debug types are registered directly, while effects, UI and decor are delegated to their own
 * functions.
 */
#include "framework/FrameworkComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "framework/debug/DebugOnlyObject.h"
#include "framework/debug/DebugWindowManager.h"
#include "framework/decor/DecorComponents.h"
#include "framework/effect/EffectComponents.h"
#include "framework/ui/FrameworkUiComponents.h"
#include "framework/scene/SceneManager.h"
#include "framework/sound/SoundManager.h"

namespace Orvane {

void SoundManager::Describe(engine::ComponentType<SoundManager>& type) {
  type.Field("_SeResourcePath", &SoundManager::_SeResourcePath)
      .Field("_BgmResourcePath", &SoundManager::_BgmResourcePath);
}

void RegisterFrameworkComponents(engine::ComponentRegistry& registry) {
  registry.Register<SceneManager>("SceneManager");
  registry.Register<SoundManager>("SoundManager");
  // The debug types stay registered so that scenes naming them still resolve. Apart from
  // DebugShortcut, which does nothing, they destroy their object in Awake.
  registry.Register<DebugOnlyObject>("DebugOnlyObject");
  registry.Register<DebugShortcut>("DebugShortcut");
  registry.Register<DebugWindow>("DebugWindow");
  registry.Register<RootDebugWindow>("RootDebugWindow");
  registry.Register<StageLoadDebugWindow>("StageLoadDebugWindow");
  registry.Register<SystemInfoDebugWindow>("SystemInfoDebugWindow");
  registry.Register<UserDebugWindow>("UserDebugWindow");
  registry.Register<AdsDebugWindow>("AdsDebugWindow");
  // The fields are chained onto the registration here, unlike SoundManager's, which are listed in
  // its Describe.
  registry.Register<DebugWindowManager>("DebugWindowManager")
      .Field("_DebugWinSkin", &DebugWindowManager::_DebugWinSkin)
      .Field("_WindowPos", &DebugWindowManager::_WindowPos)
      .Field("_BaseScreenSize", &DebugWindowManager::_BaseScreenSize);
  RegisterEffectComponents(registry);
  RegisterFrameworkUiComponents(registry);
  RegisterDecorComponents(registry);
}

}  // namespace Orvane
