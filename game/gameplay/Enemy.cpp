/*
 * Runs a breakable block whose hit points are shown on its text and lowered by AddDamage. While
 * some are left, only the text and its size change. At zero or below the block breaks: the effect
 * is spawned, the text blanked, the money dropped, the count of broken blocks raised and the
 * object destroyed. Both copies take their x and z from the block, so they are spawned before it
 * is destroyed.
 */
#include "game/gameplay/Enemy.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/Objects.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/gameplay/Money.h"
#include "game/maingame/StageStats.h"

namespace {

constexpr const char* kBreakEffectKey = "Effect/SmallExplosionBlue.prefab";
constexpr const char* kMoneyKey = "Item/money.prefab";
constexpr float kBreakEffectHeight = 5.0f;
const engine::Vec3 kBreakEffectScale(3.0f);
const engine::Vec3 kMoneyAngles(0.0f, 90.0f, 0.0f);
// Goal blocks stand on a lower base and drop a full-size note; the others a smaller one.
constexpr float kGoalMoneyHeight = -1.3f;
constexpr float kBlockMoneyHeight = -0.6f;
constexpr float kGoalMoneyScale = 1.0f;
constexpr float kBlockMoneyScale = 0.7f;
constexpr int kLargeHpThreshold = 100;
constexpr float kSmallHpFontSize = 2.0f;
constexpr float kLargeHpFontSize = 1.5f;

}  // namespace

void Enemy::Start() {
  ShowHp();
  UpdateHpFontSize();
}

void Enemy::AddDamage(int damage) {
  // Several bullets may meet the block in one step; it breaks once.
  if (m_broken) return;
  // Widened so that authored extremes cannot overflow.
  const std::int64_t left = static_cast<std::int64_t>(hp) - damage;
  // Negative damage adds hit points; at the int maximum, a damage of -1 is clamped back to that
  // maximum instead of wrapping to a negative value and breaking the block.
  hp = static_cast<std::int32_t>(std::clamp<std::int64_t>(left, std::numeric_limits<std::int32_t>::min(),
                                                          std::numeric_limits<std::int32_t>::max()));
  if (hp > 0) {
    ShowHp();
    UpdateHpFontSize();
    return;
  }
  // Set before anything is spawned, so a further call on this block returns at the top and cannot
  // drop money or count it twice.
  m_broken = true;
  SpawnBreakEffect();
  if (hpText) hpText->SetText("");
  SpawnMoney();
  ++StageStats::Current().blocksBroken;
  engine::Destroy(Owner());
}

void Enemy::UpdateHpFontSize() {
  // Goal blocks keep the font size their text came with.
  if (isGoalBlock || !hpText) return;
  // Three digits get the smaller font: a hit that takes 105 to 95 raises the size from 1.5 to 2.
  hpText->SetFontSize(hp < kLargeHpThreshold ? kSmallHpFontSize : kLargeHpFontSize);
}

void Enemy::ShowHp() {
  if (hpText) hpText->SetText(std::to_string(hp));
}

void Enemy::SpawnBreakEffect() {
  const engine::Vec3 position = GetTransform().Position();
  engine::SceneObject* effect =
      SpawnStageCopy(Owner(), kBreakEffectKey, engine::Vec3(position.x, kBreakEffectHeight, position.z),
                     engine::Vec3(0.0f), kBreakEffectScale, true);
  if (effect) TintDebris(*effect);
}

void Enemy::TintDebris(engine::SceneObject& effect) const {
  // The debris (the effect's first particle system) flies in the broken block's own colour.
  const auto* block = Owner().GetComponent<engine::MeshRenderer>();
  auto* debris = effect.GetComponentInChildren<engine::ParticleSystem>();
  // Without a material to copy from or a particle system to tint, the effect keeps its own
  // colours.
  if (!block || !block->SharedMaterial() || !debris) return;
  const engine::Color color = block->SharedMaterial()->GetColor();
  // The debris starts opaque whatever the material's alpha, then darkens to 70 % and fades out: a
  // red of 1.0 ends at 0.7 with alpha 0.
  debris->startColor = engine::Color{color.r, color.g, color.b, 1.0f};
  debris->endColor = engine::Color{color.r * 0.7f, color.g * 0.7f, color.b * 0.7f, 0.0f};
}

void Enemy::SpawnMoney() {
  const engine::Vec3 position = GetTransform().Position();
  const float height = isGoalBlock ? kGoalMoneyHeight : kBlockMoneyHeight;
  const float scale = isGoalBlock ? kGoalMoneyScale : kBlockMoneyScale;
  SpawnStageCopy(Owner(), kMoneyKey, engine::Vec3(position.x, height, position.z), kMoneyAngles,
                 engine::Vec3(scale), false);
}

void Enemy::Describe(engine::ComponentType<Enemy>& type) {
  type.Field("hpText", &Enemy::hpText).Field("hp", &Enemy::hp).Field("isGoalBlock", &Enemy::isGoalBlock);
}
