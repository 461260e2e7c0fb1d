#include "game/gameplay/FireRate.h"

#include <fmt/format.h>

#include <limits>
#include <string>

#include "engine/core/Objects.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/gameplay/Friend.h"
#include "game/gameplay/FriendCollider.h"
#include "game/maingame/StageStats.h"

namespace {

constexpr const char* kFriendTag = "Friend";

}  // namespace

void FireRate::Start() {
  ApplyColor(fireRate < 0 ? minusColor : plusColor);
  ShowRate();
}

void FireRate::AddRate() {
  if (fireRate == std::numeric_limits<std::int32_t>::max()) return;
  const bool wasNegative = fireRate < 0;
  ++fireRate;
  ShowRate();
  if (wasNegative && fireRate >= 0) ApplyColor(plusColor);
}

void FireRate::OnTriggerEnter(engine::Collider& other) {
  if (!other.Owner().CompareTag(kFriendTag)) return;
  engine::SceneObject* member = FriendCollider::MemberObjectOf(other.Owner());
  Friend* passing = member ? member->GetComponent<Friend>() : nullptr;
  if (!passing) return;
  passing->AddFireRate(fireRate);
  ++StageStats::Current().gatesApplied;
  // The gate goes at the next step rather than now, so that every member that entered it in
  // this step still gets its value, as when the squad passes it side by side.
  m_passed = true;
}

void FireRate::FixedUpdate() {
  if (!m_passed) return;
  // A gate authored without its whole-gate object still goes, panel and all.
  engine::Destroy(parentObject ? parentObject.Get() : &Owner());
}

void FireRate::ShowRate() {
  if (!rateText) return;
  rateText->SetText(fireRate < 0 ? std::to_string(fireRate) : fmt::format("+{0}", fireRate));
}

void FireRate::ApplyColor(const engine::Color& color) {
  if (auto* renderer = Owner().GetComponent<engine::MeshRenderer>()) {
    renderer->GetMaterial().SetColor(engine::Material::kGradientColor, color);
  }
}

void FireRate::Describe(engine::ComponentType<FireRate>& type) {
  type.Field("rateText", &FireRate::rateText)
      .Field("fireRate", &FireRate::fireRate)
      .Field("plusColor", &FireRate::plusColor)
      .Field("minusColor", &FireRate::minusColor)
      .Field("parentObject", &FireRate::parentObject);
}
