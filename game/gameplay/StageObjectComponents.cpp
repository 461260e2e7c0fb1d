/*
 * Hands the registry eight component classes, each under a string spelled like its class. The
 * string is a separate literal, so renaming a class does not rename its registered entry, and the
 * two must be kept in step by hand.
 */
#include "game/gameplay/StageObjectComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/gameplay/Bullet.h"
#include "game/gameplay/BulletCollision.h"
#include "game/gameplay/Enemy.h"
#include "game/gameplay/FireRate.h"
#include "game/gameplay/Gun.h"
#include "game/gameplay/LevelupGate.h"
#include "game/gameplay/Money.h"
#include "game/gameplay/Prism.h"

void RegisterStageObjectComponents(engine::ComponentRegistry& registry) {
  registry.Register<Gun>("Gun");
  registry.Register<Bullet>("Bullet");
  registry.Register<BulletCollision>("BulletCollision");
  registry.Register<Enemy>("Enemy");
  registry.Register<Money>("Money");
  registry.Register<FireRate>("FireRate");
  registry.Register<LevelupGate>("LevelupGate");
  registry.Register<Prism>("Prism");
}
