/*
 * Turns a touched note into a pickup burst, a short vibration and one more on the stage's money
 * counter, then destroys it. GetEffect drives this and gets its burst from SpawnStageCopy, a
 * general helper that places a prefab copy at a given pose and scale. GetEffect ignores the
 * helper's result, so a prefab that fails to load costs only the burst, not the count or the
 * removal.
 */
#include "game/gameplay/Money.h"

#include <memory>

#include "engine/asset/AssetLoader.h"
#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Prefab.h"
#include "game/device/SoundUtility.h"
#include "game/maingame/StageStats.h"

namespace {

constexpr const char* kPickupEffectKey = "Effect/DollarbillDirectional.prefab";
constexpr float kPickupEffectHeight = 1.0f;
const engine::Vec3 kPickupEffectAngles(-90.0f, 0.0f, 0.0f);
const engine::Vec3 kPickupEffectScale(3.0f);

}  // namespace

engine::SceneObject* SpawnStageCopy(const engine::SceneObject& requester, const std::string& key,
                                    engine::Vec3 position, engine::Vec3 angles, engine::Vec3 scale,
                                    bool playParticles) {
  engine::AssetRequest<engine::Prefab> request =
      engine::Runtime::Current().Assets().LoadNow<engine::Prefab>(key);
  std::shared_ptr<const engine::Prefab> prefab = request.Result();
  if (!prefab) {
    engine::Log::Error("[StageObject] {0}: cannot load \"{1}\" ({2}); the copy is skipped", requester.Path(),
                       key, request.Error());
    return nullptr;
  }
  engine::SceneObject* copy = engine::Instantiate(*prefab, position, engine::QuatFromEuler(angles));
  if (!copy) return nullptr;
  // Instantiate is given position and rotation only, so the scale is set here, before the
  // particles start.
  copy->GetTransform().SetLocalScale(scale);
  if (playParticles) {
    if (auto* particles = copy->GetComponentInChildren<engine::ParticleSystem>()) particles->Play();
  }
  return copy;
}

void Money::GetEffect() {
  // Two members can touch the same note in one step; it is collected once.
  if (!IsLive()) return;
  const engine::Vec3 position = GetTransform().Position();
  // The burst keeps the note's x and z but replaces its y: a note at (2, 0.2, 30) bursts at (2, 1,
  // 30).
  SpawnStageCopy(Owner(), kPickupEffectKey, engine::Vec3(position.x, kPickupEffectHeight, position.z),
                 kPickupEffectAngles, kPickupEffectScale, true);
  (s_vibrator ? s_vibrator : &SoundUtility::PlayVibrate)(Orvane::PhoneVibrate::VibrateType::Short);
  ++StageStats::Current().moneyCollected;
  engine::Destroy(Owner());
}

// The override is static, so it applies to every Money until it is set again.
void Money::SetVibrator(Vibrator vibrator) { s_vibrator = vibrator; }

void Money::Describe(engine::ComponentType<Money>& type) { (void)type; }
