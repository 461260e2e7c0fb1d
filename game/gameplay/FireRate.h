#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/render/WorldText.h"
#include "engine/scene/Color.h"

namespace engine {
template <class T>
class ComponentType;
class Collider;
}  // namespace engine

// The panel of a fire-rate gate ("FireRateArea"). Bullets raise its value by one; the first
// members to pass through it change their shot interval by the value and the gate goes away.
class FireRate : public engine::Component {
 public:
  // Raises the value by one and redraws the text (and the colour when it turns non-negative).
  void AddRate();
  // The gate's current value.
  int GetFireRate() const { return fireRate; }

  // Before the first frame: colours the panel and shows the value.
  void Start() override;
  // After a physics step: a member's collider ("Friend") passing applies the value to that member.
  void OnTriggerEnter(engine::Collider& other) override;
  // Every physics step: removes the gate once members have passed in the step before.
  void FixedUpdate() override;

  // Registers the fields scene data may set.
  static void Describe(engine::ComponentType<FireRate>& type);

 private:
  // "-3" for negative values, "+0", "+5" otherwise.
  void ShowRate();
  // Sets "_Color2" of the panel's own material.
  void ApplyColor(const engine::Color& color);

  engine::Ref<engine::WorldText> rateText;
  std::int32_t fireRate = 0;
  engine::Color plusColor = engine::Color::White();
  engine::Color minusColor = engine::Color::White();
  engine::Ref<engine::SceneObject> parentObject;
  bool m_passed = false;
};
