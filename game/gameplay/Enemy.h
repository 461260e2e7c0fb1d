#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/WorldText.h"

namespace engine {
class SceneObject;
template <class T>
class ComponentType;
}  // namespace engine

// An enemy block (tag "Enemy") with hit points shown above it. Bullets damage it; at 0 hit
// points it bursts, drops money and is removed. Goal blocks end the stage when a member touches
// them and keep their authored text size.
class Enemy : public engine::Component {
 public:
  // True for goal blocks.
  bool IsGoalBlock() const { return isGoalBlock; }
  // Takes `damage` hit points; at 0 or below the block breaks (effect, money, destroyed).
  void AddDamage(int damage);
  // Remaining hit points.
  int Hp() const { return hp; }
  // Font size 2 below 100 hit points, else 1.5; goal blocks are left alone.
  void UpdateHpFontSize();

  // Before the first frame: shows the hit points.
  void Start() override;

  // Registers the fields scene data may set.
  static void Describe(engine::ComponentType<Enemy>& type);

 private:
  // Writes `hp` into the text when there is one.
  void ShowHp();
  // The burst effect over the block and the money dropped where it stood.
  void SpawnBreakEffect();
  void TintDebris(engine::SceneObject& effect) const;
  void SpawnMoney();

  engine::Ref<engine::WorldText> hpText;
  std::int32_t hp = 0;
  bool isGoalBlock = false;
  bool m_broken = false;
};
